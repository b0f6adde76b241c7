#pragma once
#include <exception>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Handlers.h"
#include "engine/platform/Log.h"

namespace engine {

// The frame's error boundary and the rules that move a component between its steps.
class Lifecycle {
public:
    // Calls one step; a throw becomes one error line in the log.
    template <class F>
    static bool Guard(F&& step) {
        return GuardAt(nullptr, nullptr, std::forward<F>(step));
    }
    // The same for a step of a component: the line says where, as "Vevevod/VevevodMover.AtCreation: ...".
    template <class F>
    static bool Guard(const Component& c, const char* step, F&& step_) {
        return GuardAt(&c, step, std::forward<F>(step_));
    }
    // "Object/Path/Type.Step", the place a component's error line names.
    static std::string StepName(const Component& c, const char* step);

    static void Create(Component& c) {
        if (c._created) return;
        c._created = true;
        Guard(c, "AtCreation", [&] { c.AtCreation(); });
    }

    // Creation steps, then enabled steps, of components that have just come into being. A component
    // may destroy its object at creation (a second copy of a unique one): that waits until every
    // step here has run, and outside a frame until the end of the next frame.
    static void Start(const std::vector<Component*>& components);

    // Runs the enabled or disabled step when the component's live state must change.
    static void Refresh(Component& c);

    static void RefreshTree(SceneObject& o, bool stopRoutines) {
        for (auto& c : o._components) {
            if (stopRoutines) c->StopAllRoutines();
            Refresh(*c);
        }
        for (Transform* child : o._transform.Children()) RefreshTree(child->Owner(), stopRoutines);
    }

    static void FirstFrame(Component& c) {
        if (c._started || !c._live) return;
        // An object destroyed before its first frame (a duplicate singleton) never starts.
        if (c._destroyPending) return;
        if (c._owner->DestroyPendingInHierarchy()) return;
        c._started = true;
        Guard(c, "OnFirstFrame", [&] { c.OnFirstFrame(); });
    }

    // Disabled and destroyed steps, then the component is marked gone.
    static void Finish(Component& c) {
        if (c._gone) return;
        c.StopAllRoutines();
        if (c._live) {
            c._live = false;
            Disable(c);
        }
        c._gone = true;
        if (c._created) Guard(c, "WhenDestroyed", [&] { c.WhenDestroyed(); });
    }

    // The handlers are bound around the component's own steps, so they are live in both of them.
    static void Enable(Component& c) {
        Handlers bind(true);
        Guard(c, "DeclareHandlers", [&] { c.DeclareHandlers(bind); });
        Guard(c, "WhenEnabled", [&] { c.WhenEnabled(); });
    }
    static void Disable(Component& c) {
        Guard(c, "WhenDisabled", [&] { c.WhenDisabled(); });
        Handlers unbind(false);
        Guard(c, "DeclareHandlers", [&] { c.DeclareHandlers(unbind); });
    }

private:
    template <class F>
    static bool GuardAt(const Component* c, const char* step, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            LogFault(c, step, e.what());
        } catch (...) {
            LogFault(c, step, "unknown error");
        }
        return false;
    }
    static void LogFault(const Component* c, const char* step, const char* what);

public:
    static void MarkStarted(Component& c) { c._started = true; }
    static bool Started(const Component& c) { return c._started; }
    static bool Live(const Component& c) { return c._live; }
    static bool Gone(const Component& c) { return c._gone; }
    // False once the step has been found to be the base's empty one for the component's class.
    static bool HasFixedStep(const Component& c) { return !(c._baseSteps & Component::BaseFixedStep); }
    static bool HasContactBegins(const Component& c) { return !(c._baseSteps & Component::BaseContactBegins); }
    static bool HasTriggerEntered(const Component& c) { return !(c._baseSteps & Component::BaseTriggerEntered); }
    static bool HasTriggerStays(const Component& c) { return !(c._baseSteps & Component::BaseTriggerStays); }
};

}  // namespace engine
