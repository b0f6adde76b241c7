#include "engine/platform/Window.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/FrameRate.h"
#include "engine/platform/Log.h"
#include "engine/platform/WindowManager.h"
#include "engine/platform/WindowPlacement.h"

namespace engine {

Window::~Window() { Close(); }

void Window::Open(const WindowOptions& options) {
    Close();
    _options = options;
    // Read when the window is made; a class the user set is kept.
    if (!options.appId.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    }
    // A desktop window's icon is drawn on the side while SDL's video starts (on a thread of its own
    // where there are threads; a page has neither threads nor an icon).
    std::future<Icon> icon;
    if (!options.iconFile.empty() && !options.hostPaced) {
        const auto load = [file = options.iconFile] { return LoadIcon(file); };
        try {
            icon =
                std::async(std::thread::hardware_concurrency() > 1 ? std::launch::async : std::launch::deferred, load);
        } catch (const std::system_error&) {
            icon = std::async(std::launch::deferred, load);
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("Cannot start SDL video: ") + SDL_GetError());
    _videoInit = true;
    // With no display SDL quietly falls back to a window nobody can see; say so instead.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        Close();
        throw std::runtime_error(
            "No display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); play with --headless");
    }
    _onDesktop = !options.hostPaced && driver != "offscreen" && driver != "dummy" && driver != "emscripten";
    // Hidden until it has its place and its icon, and, for full screen, the way to get there.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (_onDesktop ? SDL_WINDOW_HIDDEN : 0);
    if (options.fullscreen && !_onDesktop) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made where it fits on the first screen: a renderer that needs another kind of window makes it
    // again there, where it was made, whatever was moved in between.
    WindowPlacement::Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
    if (SDL_Rect usable; _onDesktop && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        place = WindowPlacement::Place(options.width, options.height, {usable.x, usable.y, usable.w, usable.h}, {});
    _window =
        SDL_CreateWindow(options.title.c_str(), place.x, place.y, std::max(1, place.w), std::max(1, place.h), flags);
    if (!_window) {
        const std::string error = SDL_GetError();
        Close();
        throw std::runtime_error("Cannot open the window: " + error);
    }
    _coveringScreen = false;
    _settleSteps = _onDesktop ? SettleSteps : 0;
    if (_onDesktop) {
        _windowManager = WindowManager::Runs(_window);
        SetIcon(icon);
        if (options.fullscreen && _windowManager) SetFullscreen(true);
        SDL_ShowWindow(_window);
    }
    _closing = _minimized = _hidden = _unfocused = _wasPaused = false;
    _last = -1.0;
    _nextDue = 0.0;
}

// The window goes before the subsystem it belongs to; a repeated call finds both cleared and does
// nothing.
void Window::Close() {
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _videoInit = false;
}

// Inside the usable area of the screen it opens on, frame included.
void Window::Place() {
    const int display = std::max(SDL_GetWindowDisplayIndex(_window), 0);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    WindowPlacement::Frame frame;
    if (SDL_GetWindowBordersSize(_window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) frame = {};
    const WindowPlacement::Rect r =
        WindowPlacement::Place(_options.width, _options.height, {usable.x, usable.y, usable.w, usable.h}, frame);
    SDL_SetWindowSize(_window, r.w, r.h);
    SDL_SetWindowPosition(_window, r.x, r.y);
}

// The icon file's picture (an SVG at 128 x 128 pixels); null, with SDL's error (which belongs to
// the thread that loaded it), when it cannot be read.
Window::Icon Window::LoadIcon(const std::string& file) {
    Icon icon;
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0) {
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            icon.picture = IMG_LoadSizedSVG_RW(rw, 128, 128);
            SDL_RWclose(rw);
        }
    } else {
        icon.picture = IMG_Load(file.c_str());
    }
    if (!icon.picture) icon.error = SDL_GetError();
    return icon;
}

void Window::SetIcon(std::future<Icon>& loading) {
    if (!loading.valid()) return;
    const Icon icon = loading.get();
    if (!icon.picture) {
        Log::Warning("Cannot load the window's icon " + _options.iconFile + ": " + icon.error);
        return;
    }
    SDL_SetWindowIcon(_window, icon.picture);
    SDL_FreeSurface(icon.picture);
}

// Once the renderer has the window (it may make the window again, where it was made): full screen,
// or the place that fits; then, once the window manager has told the size of its frame, the place
// that fits with the frame.
void Window::Settle() {
    if (_settleSteps <= 0) return;
    if (_settleSteps-- == SettleSteps) {
        if (_options.fullscreen)
            SetFullscreen(true);
        else
            Place();
        return;
    }
    if (IsFullscreen()) {
        _settleSteps = 0;
        return;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) == 0 && (top || left || bottom || right)) {
        Place();
        _settleSteps = 0;
    }
}

bool Window::IsFullscreen() const {
    if (!_window) return false;
    return _coveringScreen || (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
    if (!_window || fullscreen == IsFullscreen()) return;
    if (_windowManager || !_onDesktop) {
        SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // Nobody would make SDL's full screen real: the window would think itself the screen's size and
    // show its top left corner. It covers the screen by itself and comes back to where it was.
    if (fullscreen) {
        SDL_GetWindowPosition(_window, &_windowed[0], &_windowed[1]);
        SDL_GetWindowSize(_window, &_windowed[2], &_windowed[3]);
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(_window), 0), &screen) != 0) return;
        SDL_SetWindowPosition(_window, screen.x, screen.y);
        SDL_SetWindowSize(_window, screen.w, screen.h);
    } else {
        SDL_SetWindowSize(_window, _windowed[2], _windowed[3]);
        SDL_SetWindowPosition(_window, _windowed[0], _windowed[1]);
    }
    _coveringScreen = fullscreen;
}

void Window::SetClock(std::function<double()> now, std::function<void(double)> sleep) {
    _now = std::move(now);
    _sleep = std::move(sleep);
}

double Window::Now() const {
    if (_now) return _now();
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool Window::IsPaused() const { return _options.pauseWhenInactive && (_minimized || _hidden || _unfocused); }

void Window::HandleEvent(const SDL_Event& e) {
    const bool ctrlQ = e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL);
    if (e.type == SDL_QUIT || ctrlQ) {
        _closing = true;
        return;
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat && _onDesktop) {
        const SDL_Keycode key = e.key.keysym.sym;
        const bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
        if (key == SDLK_F11 || altEnter) SetFullscreen(!IsFullscreen());
        return;
    }
    if (e.type != SDL_WINDOWEVENT || (_window && e.window.windowID != SDL_GetWindowID(_window))) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: _closing = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: _minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: _minimized = false; break;
        case SDL_WINDOWEVENT_HIDDEN: _hidden = true; break;
        case SDL_WINDOWEVENT_SHOWN: _hidden = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: _unfocused = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: _unfocused = false; break;
        case SDL_WINDOWEVENT_EXPOSED:
            if (IsPaused() && _repaint) _repaint();
            break;
        default: break;
    }
}

bool Window::Step(const FrameStep& frame, const EventHandler& onEvent) {
    Settle();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        HandleEvent(e);
        if (onEvent) onEvent(e);
    }
    if (_closing) return false;

    if (IsPaused()) {
        if (!_wasPaused && _pauseChanged) _pauseChanged(true);
        _wasPaused = true;
        // Nothing runs: wait for the window to come back without spinning.
        if (_options.hostPaced) {
            // the host calls again at its next frame
        } else if (_now) {
            if (_sleep) _sleep(0.05);
        } else if (SDL_WaitEventTimeout(nullptr, 100) == 1) {
            // an event is waiting; the next Step polls it
        }
        return !_closing;
    }

    const int target = FrameRate::Target() > 0 ? FrameRate::Target() : _options.defaultFrameRate;
    const double period = target > 0 && !_options.hostPaced ? 1.0 / target : 0.0;
    double now = Now();
    if (period > 0.0 && _last >= 0.0 && !_wasPaused && now < _nextDue) {
        const double wait = _nextDue - now;
        if (_sleep) {
            _sleep(wait);
        } else {
            // The thread sleeps to the due time (nanosleep wakes within tens of microseconds), so
            // nothing spins between frames.
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            now = Now();
        }
        now = std::max(now, _nextDue);
    }
    if (_wasPaused && _pauseChanged) _pauseChanged(false);
    double dt;
    if (_last < 0.0 || _wasPaused)
        dt = period > 0.0 ? period : 1.0 / 60.0;  // the first frame, or the first after a pause: one frame's time
    else
        dt = now - _last;
    _wasPaused = false;
    _last = now;
    // Pacing from the due time keeps the average rate exact; after a stall it starts afresh.
    _nextDue = (period > 0.0 && now - _nextDue < period) ? _nextDue + period : now + period;
    if (frame) frame(dt);
    return !_closing;
}

void Window::Run(const FrameStep& frame, const EventHandler& onEvent) {
    while (Step(frame, onEvent)) {
    }
}

}  // namespace engine
