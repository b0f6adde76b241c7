#include "engine/core/Lifecycle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace engine {

namespace {
// A class the registry does not know (one attached in code) by its own name, without namespaces.
std::string ClassName(const Component& c) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status),
                                                 std::free);
    std::string name = status == 0 && plain ? plain.get() : typeid(c).name();
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}
}  // namespace

std::string Lifecycle::StepName(const Component& c, const char* step) {
    const ComponentType* type = c.Type();
    std::string where = c._owner ? c._owner->Path() + "/" : std::string();
    where += type ? type->name : ClassName(c);
    if (step) where += std::string(".") + step;
    return where;
}

void Lifecycle::LogFault(const Component* c, const char* step, const char* what) {
    if (!c) {
        Log::Error(what);
        return;
    }
    Log::Error(StepName(*c, step) + ": " + what);
    if (!Engine::HasCurrent() || !Engine::Current()._inLoadStart || !c->_owner) return;
    const std::string* file = c->_owner->GetScene().SourceOf(*c->_owner);
    const ComponentType* type = c->Type();
    Engine::Current()._lastLoadFaults.push_back((file ? *file + ": " : std::string()) + "object '" + c->_owner->Path() +
                                                "', component '" + (type ? type->name : ClassName(*c)) + "'");
}

void Lifecycle::Start(const std::vector<Component*>& components) {
    Engine* engine = Engine::HasCurrent() ? &Engine::Current() : nullptr;
    if (engine) ++engine->_holdDestroy;
    for (Component* c : components) Create(*c);
    for (Component* c : components) Refresh(*c);
    if (engine) --engine->_holdDestroy;
}

void Lifecycle::Refresh(Component& c) {
    const bool shouldLive = c._created && !c._gone && c._enabled && c._owner->ActiveInHierarchy();
    if (shouldLive == c._live) return;
    c._live = shouldLive;
    if (shouldLive) {
        if (!c._started && Engine::HasCurrent()) Engine::Current().QueueFirstFrame(c);
        Enable(c);
    } else {
        Disable(c);
    }
}

}  // namespace engine
