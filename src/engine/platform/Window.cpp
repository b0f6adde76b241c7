/*
 * Opens an SDL window and drives the frame loop. Each Step drains the event queue into the state
 * flags, then either idles while paused or waits for the due time, measures the time since the
 * last frame and calls the frame function. The clock and sleep can be replaced, and the pacing
 * then follows them instead of real time.
 */
#include "engine/platform/Window.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <SDL.h>

#include "engine/platform/FrameRate.h"

namespace engine {

Window::~Window() { Close(); }

void Window::Open(const WindowOptions& options) {
    // Releases an earlier window and its video start, so Open can be called again.
    Close();
    _options = options;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("Cannot start SDL video: ") + SDL_GetError());
    // Set before anything else can fail, so that Close on the error paths below also quits the
    // subsystem.
    _videoInit = true;
    // With no display SDL quietly falls back to a window nobody can see; say so instead.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // These drivers are accepted when SDL_VIDEODRIVER is set, as the choice was then explicit.
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        Close();
        throw std::runtime_error(
            "No display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); play with --headless");
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, options.width), std::max(1, options.height), flags);
    if (!_window) {
        // Copied before Close, whose SDL calls may replace the error text.
        const std::string error = SDL_GetError();
        Close();
        throw std::runtime_error("Cannot open the window: " + error);
    }
    _closing = _minimized = _hidden = _unfocused = _wasPaused = false;
    // A negative value means no frame has run yet, so Step gives the first one a nominal length.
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
    // Events of other windows are ignored; while no window is open, any window id is accepted.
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
            // Step runs no frame while paused, so an uncovered window is redrawn from here.
            if (IsPaused() && _repaint) _repaint();
            break;
        default: break;
    }
}

bool Window::Step(const FrameStep& frame, const EventHandler& onEvent) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // State is updated before the callback, which therefore already sees the event's effect in
        // IsPaused and IsClosing.
        HandleEvent(e);
        if (onEvent) onEvent(e);
    }
    // Checked after the queue is empty, so the callback also gets events queued behind the quit.
    if (_closing) return false;

    if (IsPaused()) {
        // Reported only on the turn the pause begins, not on each paused turn.
        if (!_wasPaused && _pauseChanged) _pauseChanged(true);
        _wasPaused = true;
        // Nothing runs: wait for the window to come back without spinning.
        if (_options.hostPaced) {
            // the host calls again at its next frame
        } else if (_now) {
            // With a replaced clock, the idle wait goes through the replaced sleep and not through
            // SDL's real-time wait.
            if (_sleep) _sleep(0.05);
        } else if (SDL_WaitEventTimeout(nullptr, 100) == 1) {
            // an event is waiting; the next Step polls it
        }
        return !_closing;
    }

    const int target = FrameRate::Target() > 0 ? FrameRate::Target() : _options.defaultFrameRate;
    // A period of 0 means no waiting: 60 frames per second gives about 0.0167 s, a host-paced
    // window 0.
    const double period = target > 0 && !_options.hostPaced ? 1.0 / target : 0.0;
    double now = Now();
    // The first frame and the first after a pause start without waiting.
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
        // A wake slightly before the due time counts as on time; after a replaced sleep, this also
        // moves the reading forward without asking the clock again.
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
    // Read again because the frame itself may have called RequestClose.
    return !_closing;
}

void Window::Run(const FrameStep& frame, const EventHandler& onEvent) {
    while (Step(frame, onEvent)) {
    }
}

}  // namespace engine
