#pragma once
#include <functional>
#include <future>
#include <string>

#include <SDL_events.h>

struct SDL_Surface;
struct SDL_Window;

namespace engine {

struct WindowOptions {
    int width = 540;                // window points
    int height = 960;               // window points
    bool fullscreen = false;        // desktop-sized fullscreen
    bool pauseWhenInactive = true;  // stop the frame while minimized or without focus
    int defaultFrameRate = 60;      // frames per second while FrameRate::Target() is 0; 0 = unpaced
    bool hostPaced = false;         // the host calls Step once per display frame (a browser): never wait
    std::string title = "frogclimb";
    std::string appId = "";     // the class docks tie the window to its desktop entry by (X11 WM_CLASS, Wayland app id)
    std::string iconFile = "";  // the window's icon: an SVG or PNG file; none when empty
};

// The game's window and its loop: polls SDL events (each is handed to the event callback first),
// stops the whole engine frame while the window is minimized, hidden or without focus and resumes
// exactly where it stopped (the paused time is not counted), paces frames to FrameRate::Target(),
// and ends when the window is closed. It opens inside the usable area of its screen (scaled down,
// keeping its shape, where the screen is smaller) and F11 or Alt+Enter switch it to full screen and back.
//
//   engine::Window window;
//   window.Open({.width = 540, .height = 960});
//   auto renderer = engine::Renderer::CreateWindowed(window);
//   engine.AddService(renderer.get());
//   window.Run(engine, [&](const SDL_Event& e) { input.HandleEvent(e); });
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Throws std::runtime_error when no window can be made.
    void Open(const WindowOptions& options = {});
    void Close();
    bool IsOpen() const { return _window != nullptr; }
    SDL_Window* Handle() const { return _window; }

    using EventHandler = std::function<void(const SDL_Event&)>;
    // One frame of the given real seconds: the engine's Frame.
    using FrameStep = std::function<void(double realSeconds)>;

    // Frames until the window closes (or RequestClose).
    void Run(const FrameStep& frame, const EventHandler& onEvent = {});
    // One turn of the loop: events, then a paced frame unless paused. False once closing.
    bool Step(const FrameStep& frame, const EventHandler& onEvent = {});
    // The same for anything with Frame(double), such as the engine; the window knows no engine.
    template <class Frames>
    requires requires(Frames& f) { f.Frame(0.0); }
    void Run(Frames& frames, const EventHandler& onEvent = {}) {
        Run(FrameStep([&frames](double dt) { frames.Frame(dt); }), onEvent);
    }
    template <class Frames>
    requires requires(Frames& f) { f.Frame(0.0); }
    bool Step(Frames& frames, const EventHandler& onEvent = {}) {
        return Step(FrameStep([&frames](double dt) { frames.Frame(dt); }), onEvent);
    }
    void RequestClose() { _closing = true; }
    bool IsClosing() const { return _closing; }

    // Desktop-sized full screen, with or without a window manager.
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;

    // True while minimized, hidden or without focus (and pausing is on).
    bool IsPaused() const;
    // Handles one event as the loop would (window state, quit); the callback is not called.
    void HandleEvent(const SDL_Event& e);

    // The clock the loop measures frames with, in seconds (tests replace it); the sleep it paces with.
    void SetClock(std::function<double()> now, std::function<void(double)> sleep);
    // Called while paused when the window needs drawing again (a windowed Renderer sets it to its Present).
    void SetRepaint(std::function<void()> repaint) { _repaint = std::move(repaint); }
    // Called with true when the loop pauses, and with false just before the first frame after it,
    // once the events of that turn (those that came while it was away, and the click that brought it
    // back) have been handed on. The game holds new touches in between (TouchService::HoldNewTouches).
    void SetPauseChanged(std::function<void(bool paused)> changed) { _pauseChanged = std::move(changed); }

private:
    double Now() const;
    void Place();
    void Settle();
    struct Icon {
        SDL_Surface* picture = nullptr;
        std::string error;
    };
    static Icon LoadIcon(const std::string& file);
    void SetIcon(std::future<Icon>& loading);
    SDL_Window* _window = nullptr;
    WindowOptions _options;
    bool _closing = false;
    bool _minimized = false;
    bool _hidden = false;
    bool _unfocused = false;
    bool _wasPaused = false;
    double _last = -1.0;    // clock reading at the start of the last frame
    double _nextDue = 0.0;  // pacing: when the next frame may start
    std::function<double()> _now;
    std::function<void(double)> _sleep;
    std::function<void()> _repaint;
    std::function<void(bool)> _pauseChanged;
    bool _videoInit = false;
    bool _onDesktop = false;       // a real screen to fit on and keys of its own (not a page, not a dummy driver)
    bool _windowManager = true;    // someone honours a request for full screen
    bool _coveringScreen = false;  // full screen without a window manager: the window covers the screen itself
    static constexpr int SettleSteps = 120;  // loop turns to wait for the window manager's frame
    int _settleSteps = 0;
    int _windowed[4] = {0, 0, 0, 0};  // x, y, w, h to go back to from covering the screen
};

}  // namespace engine
