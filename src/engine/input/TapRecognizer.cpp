/*
 * Judges a tap by time and distance at each move and lift, and by time alone in Tick, which
 * catches a finger that rests without sending moves.
 */
#include "engine/input/TapRecognizer.h"

namespace engine {

bool TapRecognizer::Watching() const { return State() == GestureState::Possible || State() == GestureState::Began; }

bool TapRecognizer::Breaks(const Touch& touch, double realNow) const {
    // Both limits are inclusive: with MaxDuration 0.5, a touch of exactly 0.5 seconds still
    // passes.
    return Distance(touch.startPosition, touch.position) > MaxDistance || realNow - _startTime > MaxDuration;
}

void TapRecognizer::TouchBegan(const Touch& touch) {
    if (Touches().size() != 1) return;
    _startTime = touch.startTime;
    if (ReportsBegin) SetState(GestureState::Began);
}

void TapRecognizer::TouchMoved(const Touch& touch) {
    if (Watching() && Breaks(touch, touch.time)) SetState(GestureState::Failed);
}

void TapRecognizer::TouchEnded(const Touch& touch) {
    if (!Watching()) return;
    if (Breaks(touch, touch.time)) {
        SetState(GestureState::Failed);
        return;
    }
    // With several fingers each lift must pass the limits, but only the last one completes the
    // tap.
    if (!Touches().empty()) return;
    SetState(GestureState::Ended);
    SetState(GestureState::Possible);
}

void TapRecognizer::Tick(double realNow) {
    if (!Touches().empty() && Watching() && realNow - _startTime > MaxDuration) SetState(GestureState::Failed);
}

}  // namespace engine
