#include "engine/core/Component.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Registry.h"

namespace engine {

std::size_t Component::LearnTypeIndex() const {
    // Classes in the order first met; the list is short and asked once per component.
    static std::vector<const std::type_info*> classes;
    const std::type_info* type = &typeid(*this);
    // A class met before is nearly always the same type_info; comparing names (a string compare
    // for each class that differs) is left for a class met the first time. No two entries are
    // equal, so either way finds the same one.
    auto it = std::find(classes.begin(), classes.end(), type);
    if (it == classes.end())
        it = std::find_if(classes.begin(), classes.end(), [&](const std::type_info* t) { return *t == *type; });
    if (it == classes.end()) it = classes.insert(classes.end(), type);
    _typeIndex = static_cast<std::size_t>(it - classes.begin()) + 1;
    return _typeIndex;
}

Component::~Component() { StopAllRoutines(); }

Transform& Component::GetTransform() const { return _owner->GetTransform(); }
const std::string& Component::Name() const { return _owner->Name(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Lifecycle::Refresh(*this);
}

void Component::StartRoutine(Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (_gone || !_owner->ActiveInHierarchy()) {
        h.destroy();
        Log::Error("Coroutine couldn't be started because the game object '" + _owner->Name() + "' is inactive!");
        return;
    }
    h.promise().owner = this;
    _routines.push_back(h);
    Engine::Current().Schedule(h);
}

void Component::StopAllRoutines() {
    auto routines = std::move(_routines);
    _routines.clear();
    for (auto h : routines) {
        h.promise().owner = nullptr;
        // A routine that stops itself (by deactivating its own object) is freed when it suspends.
        if (h.promise().running)
            h.promise().cancelled = true;
        else if (!h.promise().scheduled)
            h.destroy();
        else
            h.promise().cancelled = true;
    }
}

void Component::Invoke(std::string_view operation, float seconds) {
    Engine::Current().ScheduleInvoke(*this, std::string(operation), Time::GameTime() + seconds);
}

bool Component::IsInvoking(std::string_view operation) const { return Engine::Current().IsInvoking(*this, operation); }

void Component::CancelInvoke() { Engine::Current().CancelInvokes(*this); }

const ComponentType* Component::Type() const { return Registry::Find(typeid(*this)); }

}  // namespace engine
