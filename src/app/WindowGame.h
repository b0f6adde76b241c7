#pragma once
#include <cstdint>
#include <memory>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/PlayState.h"
#include "engine/platform/Window.h"

namespace engine {
class GameControllers;
}  // namespace engine

namespace app {

// The game in a window, one loop turn at a time, so that the desktop's loop and a browser's frame
// callback drive it alike. A bot, when asked for, plays in the window as it does headless.
class WindowGame {
public:
    // inPage: in a browser page, which calls Step once per display frame and draws through WebGL,
    // with the browser's vibration for haptics.
    WindowGame(const Options& options, std::uint64_t seed, bool inPage = false);
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // One turn: events and a frame. False once the game ends (the window closed, or the asked-for
    // screenshot was taken); ExitCode then says how it went. A recorded game is written at its end.
    bool Step();
    int ExitCode() const { return _exitCode; }

    // A level is being played and the window is not paused (minimised, hidden or without focus).
    bool LevelInPlay() const;
    // The back key has a use now: it leaves any scene but the game's (the privacy page), and during a
    // level a phone's back gesture is more likely a slip than a wish to leave the game.
    bool WantsBackKey();

private:
    Options _options;
    std::shared_ptr<engine::GameControllers> _controllers;  // on the desktop: they rumble and play
    engine::Window _window;                                 // outlives the session's renderer
    GameSession _session;
    PlayState _play{_session.Engine()};
    int _exitCode = 0;
    bool _presentedProbe = false;  // FROG_PRESENTED_PROBE: say when the first frame is shown, and quit
};

}  // namespace app
