#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Touch.h"

namespace engine {

class TouchService;

// The states a recognizer reports, with their fixed values.
enum class GestureState : int {
    Possible = 1,  // idle: waiting for (or watching) touches
    Idle = Possible,
    Began = 2,
    Executing = 4,    // a continuous gesture goes on
    Ended = 8,        // recognized; the idle report follows at once
    EndPending = 16,  // kept for recognizers that wait on another one; none here do
    Failed = 32,      // the touches did not make this gesture; idle again once they lift
};

// Base of the gesture recognizers. The touch service offers it every touch that the UI did not
// take; it tracks up to MaxTouches of them and reports each state change through one callback, on
// the main thread at the frame's input point. Durations are real time, so recognizers keep working
// while the game is frozen at time scale 0.
class GestureRecognizer {
public:
    using StateCallback = std::function<void(GestureRecognizer*)>;

    GestureRecognizer() = default;
    virtual ~GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    int MaxTouches = 1;         // most touches tracked at once (count)
    bool Simultaneous = false;  // may run at the same time as every other gesture

    // Called with this recognizer at every state report.
    void SetStateChanged(StateCallback callback) { _callback = std::move(callback); }

    GestureState State() const { return _state; }
    // The touches it tracks now.
    const std::vector<Touch>& Touches() const { return _touches; }
    // Screen position of the latest touch it tracked (kept after the touch lifts).
    Vector2 Position() const { return _position; }

protected:
    // Sets the state and reports it (a repeated Executing is reported each time).
    void SetState(GestureState state);
    // Distance between two screen positions in the service's distance units.
    float Distance(Vector2 from, Vector2 to) const;

    // A touch it now tracks went down; Touches() already holds it.
    virtual void TouchBegan(const Touch&) {}
    virtual void TouchMoved(const Touch&) {}
    // A tracked touch lifted; Touches() no longer holds it.
    virtual void TouchEnded(const Touch&) {}
    // Once per input point, after the touches, with the real time of the frame.
    virtual void Tick(double /*realNow*/) {}

private:
    friend class TouchService;
    void Offer(const Touch& touch);
    void Move(const Touch& touch);
    void Lift(const Touch& touch);
    // Another gesture that may not run beside this one was recognized.
    void Cancel();
    bool Tracks(int id) const;

    TouchService* _service = nullptr;
    std::shared_ptr<detail::Life> _owner;  // dropped by the service once its owner is gone
    GestureState _state = GestureState::Possible;
    std::vector<Touch> _touches;
    Vector2 _position;
    StateCallback _callback;
};

}  // namespace engine
