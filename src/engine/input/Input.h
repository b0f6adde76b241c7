#pragma once

namespace engine {

// Keys beside the touch: the back key (Escape on the desktop, the back button on a phone).
// The touch service latches them at the frame's input point.
class Input {
public:
    // True in the frame in which the back key went down.
    static bool BackPressed();
    // Queues a back key press for the next input point (SDL events, tests, the bot).
    static void PressBack();

    // The touch service's input point: a queued press becomes this frame's.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
