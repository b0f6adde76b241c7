#pragma once
#include <functional>

#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase : int { Began = 0, Moved = 1, Ended = 2 };

// One finger (or the mouse, or the space key) on the screen. Positions are window points from the
// top left, as SDL's mouse events give them (engine::Screen holds the window's size).
struct Touch {
    int id = 0;
    Vector2 position;        // window points, latest report
    Vector2 startPosition;   // window points, where it went down
    double startTime = 0.0;  // real seconds (Time::RealTime) when it went down
    double time = 0.0;       // real seconds of the latest report
    TouchPhase phase = TouchPhase::Began;
};

// Asked before any recognizer sees a touch, at every report of every touch. Its answer when the touch
// goes down (phase Began) decides who has the touch until it lifts: true, the UI (no recognizer ever
// sees it); false, the recognizers. Later answers are not used.
using TouchFilter = std::function<bool(int touchId, Vector2 windowPoint, TouchPhase phase)>;

}  // namespace engine
