#pragma once
#include <functional>

#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase : int { Began = 0, Moved = 1, Ended = 2 };

// One finger (or the mouse, or the space key) on the screen. Positions are in screen units: the
// coordinates SDL's mouse events carry (window pixels, or the renderer's logical units when the
// renderer sets a logical size).
struct Touch {
    int id = 0;
    Vector2 position;        // screen units, latest report
    Vector2 startPosition;   // screen units, where it went down
    double startTime = 0.0;  // real seconds (Time::RealTime) when it went down
    double time = 0.0;       // real seconds of the latest report
    TouchPhase phase = TouchPhase::Began;
};

// Asked before any recognizer sees a touch. For a touch going down (phase Began) it answers whether
// the UI takes it (true: no recognizer ever sees that touch). The later Moved and Ended reports of a
// taken touch go to the filter too (its answer no longer matters); those of a touch it left to the
// recognizers do not reach it.
using TouchFilter = std::function<bool(Vector2 windowPixel, TouchPhase phase)>;

}  // namespace engine
