/*
 * Times a held touch: the first touch down starts the clock, Tick compares it with MinDuration and
 * moves the state on, and the last lift ends the press.
 */
#include "engine/input/LongPressRecognizer.h"

namespace engine {

namespace {
// Frame times are sums of float-sized steps: a hold of exactly MinDuration must count.
constexpr double TimeSlack = 1e-6;
}  // namespace

void LongPressRecognizer::TouchBegan(const Touch& touch) {
    // The list already holds the new touch, so a size of 1 means no other was down; a second
    // finger does not restart the clock.
    if (Touches().size() == 1) _startTime = touch.startTime;
}

void LongPressRecognizer::TouchMoved(const Touch& touch) {
    if (State() == GestureState::Possible && Distance(touch.startPosition, touch.position) > MaxDistance)
        SetState(GestureState::Failed);
}

void LongPressRecognizer::TouchEnded(const Touch&) {
    // A press that failed or never began reports no Ended.
    if (!Touches().empty() || !Pressing()) return;
    SetState(GestureState::Ended);
    SetState(GestureState::Possible);
}

void LongPressRecognizer::Tick(double realNow) {
    if (Touches().empty()) return;
    if (State() == GestureState::Possible && realNow - _startTime + TimeSlack >= MinDuration)
        SetState(GestureState::Began);
    else if (Pressing())
        SetState(GestureState::Executing);
}

}  // namespace engine
