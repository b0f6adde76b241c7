#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentSteps.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Handlers;
class Transform;
class Collider2D;
struct Contact2D;
struct ComponentType;

// A behaviour attached to a scene object. The frame drives it through these steps:
//
//  AtCreation        once, when it comes into being (scene load, a template copy, AddComponent),
//                    before any other step. A failure here is logged and the component stays.
//  DeclareHandlers   lists its event handlers (Handlers::On); they are subscribed just before each
//                    WhenEnabled and unsubscribed just after each WhenDisabled.
//  WhenEnabled       right after creation if it and its object are active, and each time it
//                    becomes enabled or its object active again.
//  WhenDisabled      when disabled, when its object (or an ancestor) is deactivated, and before it
//                    is destroyed.
//  OnFirstFrame      once, before its first EveryFrame (and before the next fixed steps), once enabled.
//  EveryFrame        once per rendered frame; Time::DeltaTime() is the scaled frame time.
//  EveryFixedStep    once per fixed physics step of game time, before that step's simulation;
//                    Time::DeltaTime() is the fixed step length. None run at time scale 0.
//  WhenContactBegins after the physics step in which its collider starts touching another.
//  WhenTriggerEntered / WhileTriggerStays  after the physics step, for trigger areas.
//  WhenDestroyed     when its object is finally removed, at the end of the frame of the Destroy call.
//
// Until the end of that frame a destroyed component stays active, subscribed and handling events.
// Every step is called at the frame's error boundary: a throw is logged as one error line.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // True while its enabled step has run and its disabled step has not.
    bool IsActiveAndEnabled() const { return _live; }

    template <class T>
    T* GetComponent() const;

    // Delayed steps. Starting one runs it up to its first wait, inside this call.
    void StartRoutine(Routine routine);
    void StopAllRoutines();
    // Calls the operation registered under this name once, after this many seconds of game time.
    void Invoke(std::string_view operation, float seconds);
    bool IsInvoking(std::string_view operation) const;
    void CancelInvoke();

    const ComponentType* Type() const;
    // A small number for its class, the same for every component of that class in this run
    // (given on first use); look-ups by type are tables indexed by it.
    std::size_t TypeIndex() const { return _typeIndex ? _typeIndex : LearnTypeIndex(); }

    virtual void AtCreation() {}
    virtual void DeclareHandlers(Handlers&) {}
    virtual void WhenEnabled() {}
    virtual void WhenDisabled() {}
    virtual void OnFirstFrame() {}
    virtual void EveryFrame() {}
    // These four mark the component when its class leaves them to this base, so that the fixed
    // steps and the physics reports pass it by from then on.
    virtual void EveryFixedStep() { _baseSteps |= BaseFixedStep; }
    virtual void WhenContactBegins(const Contact2D&) { _baseSteps |= BaseContactBegins; }
    virtual void WhenTriggerEntered(Collider2D&) { _baseSteps |= BaseTriggerEntered; }
    virtual void WhileTriggerStays(Collider2D&) { _baseSteps |= BaseTriggerStays; }
    virtual void WhenDestroyed() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    friend class Lifecycle;
    template <class T>
    friend struct Registration;

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _live = false;     // enabled step ran, disabled step not yet
    bool _started = false;  // first-frame step ran
    bool _destroyPending = false;
    bool _gone = false;  // disabled and destroyed steps ran; memory about to go
    std::vector<Routine::Handle> _routines;
    mutable std::size_t _typeIndex = 0;  // 0 until first asked
    enum : std::uint8_t { BaseFixedStep = 1, BaseContactBegins = 2, BaseTriggerEntered = 4, BaseTriggerStays = 8 };
    std::uint8_t _baseSteps = 0;          // the steps above found to be the base's (none until called)
    std::uint8_t _steps = RunsEveryStep;  // ComponentSteps its class is known to have
    std::size_t LearnTypeIndex() const;
};

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}
}  // namespace engine
