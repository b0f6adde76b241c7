#pragma once

struct SDL_Window;

namespace engine {

// Whether a window manager looks after the window: on X11 one may not run at all (a bare X server,
// a kiosk), and then nobody honours a request for full screen; the window must cover the screen
// by itself. Other video systems always have one.
class WindowManager {
public:
    static bool Runs(SDL_Window* window);
};

}  // namespace engine
