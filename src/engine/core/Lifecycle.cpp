#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace engine {

namespace {
// A class the registry does not know (one attached in code) by its own name, without namespaces or
// template arguments: the last name in its mangled form that is no template argument
// (N12_GLOBAL__N_16RaiserE: Raiser), read here because the C++ runtime's demangler would add 50 KB to
// the page's code for this one message. A form this does not follow is given as it stands.
std::string ClassName(const Component& c) {
    const std::string_view mangled = typeid(c).name();
    std::string_view last;
    std::vector<char> open;  // the nestings entered: N (names), I (template arguments), Z (a function)
    for (std::size_t i = 0; i < mangled.size();) {
        const char ch = mangled[i];
        if (ch >= '0' && ch <= '9') {
            std::size_t length = 0;
            while (i < mangled.size() && mangled[i] >= '0' && mangled[i] <= '9')
                length = length * 10 + (mangled[i++] - '0');
            if (length > mangled.size() - i) return std::string(mangled);
            if (length > 0 && std::find(open.begin(), open.end(), 'I') == open.end()) last = mangled.substr(i, length);
            i += length;
        } else if (ch == 'L') {  // a literal, up to its E
            const std::size_t end = mangled.find('E', i);
            if (end == std::string_view::npos) return std::string(mangled);
            i = end + 1;
        } else {
            if (ch == 'N' || ch == 'I' || ch == 'Z')
                open.push_back(ch);
            else if (ch == 'E' && !open.empty())
                open.pop_back();
            ++i;
        }
    }
    return last.empty() ? std::string(mangled) : std::string(last);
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
    // Stored before the step runs, so a Refresh reached from inside that step finds nothing to
    // change and returns.
    c._live = shouldLive;
    if (shouldLive) {
        if (!c._started && Engine::HasCurrent()) Engine::Current().QueueFirstFrame(c);
        Enable(c);
    } else {
        Disable(c);
    }
}

}  // namespace engine
