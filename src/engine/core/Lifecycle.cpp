/*
 * Brings components to life in two passes, so an enabled step run by the second pass finds its
 * whole batch created.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Engine.h"

namespace engine {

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
