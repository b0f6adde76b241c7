#pragma once
#include "engine/input/GestureRecognizer.h"

namespace engine {

// A touch held down. Reports Began once it has been held MinDuration, Executing at every later input
// point while it is held, then Ended and idle when it lifts. Moving too far before it begins fails it.
class LongPressRecognizer : public GestureRecognizer {
public:
    float MinDuration = 0.5f;  // real seconds a touch must be held before the press begins
    float MaxDistance = 3.0f;  // service distance units a touch may move before the press begins

protected:
    void TouchBegan(const Touch& touch) override;
    void TouchMoved(const Touch& touch) override;
    void TouchEnded(const Touch& touch) override;
    void Tick(double realNow) override;

private:
    bool Pressing() const { return State() == GestureState::Began || State() == GestureState::Executing; }
    double _startTime = 0.0;
};

}  // namespace engine
