#pragma once
#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <vector>

namespace engine {

// The game controllers that are plugged in: each is opened when SDL reports it (the ones there at
// the start too) and closed when it is pulled out, at any moment of play. The one used last (a button
// pressed) is the one that rumbles. Buttons are named by their place, whatever the labels say: A is
// the lower face button on every make.
class GameControllers {
public:
    GameControllers();  // starts SDL's game-controller subsystem; without one there are no controllers
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    bool Started() const { return _started; }
    // Plugged in, pulled out, a button pressed; any other event is left alone.
    void HandleEvent(const SDL_Event& event);
    // The controller to rumble: the one used last, else the first plugged in; null when none is.
    // Opens any that came while nobody handed on SDL's events, and forgets the ones pulled out.
    SDL_GameController* Active();
    std::size_t Count() const { return _pads.size(); }

private:
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    struct Pad {
        SDL_JoystickID id;
        SDL_GameController* controller;
    };
    std::vector<Pad> _pads;
    SDL_JoystickID _lastUsed = -1;
    bool _started = false;
};

}  // namespace engine
