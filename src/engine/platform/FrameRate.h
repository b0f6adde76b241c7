#pragma once

namespace engine {

// The application's target frame rate, which the window loop paces to. 0: none set (the window
// loop then uses its own default).
class FrameRate {
public:
    static void SetTarget(int framesPerSecond);
    static int Target();
};

}  // namespace engine
