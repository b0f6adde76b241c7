#pragma once

namespace engine {

// Which of a host's display frames run a game frame, where the host (a browser page) calls once per
// display frame: on a 90 or 120 Hz screen the game keeps to its target rate rather than the screen's,
// as it does on the desktop. Each display frame adds its time to a credit and a game frame spends one
// period of it. A frame is run once most of a period has built up, so that a screen of the target's
// rate whose frames come a little early or late skips none.
class DisplayPacer {
public:
    // now: seconds on any steady clock. targetFps 0: no target, every display frame runs one.
    bool Due(double now, int targetFps);

private:
    double _last = -1.0;
    double _credit = 0.0;
};

}  // namespace engine
