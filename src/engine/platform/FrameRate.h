#pragma once

namespace engine {

// The application's target frame rate, which the window loop paces to. 0: no target of its own
// (the display's refresh when presenting waits for it, else as fast as frames come).
class FrameRate {
public:
    static void SetTarget(int framesPerSecond);
    static int Target();
};

}  // namespace engine
