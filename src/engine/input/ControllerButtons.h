#pragma once
#include <SDL_events.h>

#include <optional>

namespace engine {

class TouchService;

// A game controller's buttons as the game's one input: the main button (A, the lower face button)
// is a tap, as space is; start presses the control that keys press (the start menu's play, a panel's
// one control), as Enter does; B (the right face button) and back are the back key. A controller
// pulled out while its button is held lifts the touch. Any number of controllers work alike; the
// touch service hands their events on.
class ControllerButtons {
public:
    explicit ControllerButtons(TouchService& touches) : _touches(touches) {}
    // True when the event was a controller's and became a touch or the back key.
    bool HandleEvent(const SDL_Event& event);

private:
    void Lift();
    TouchService& _touches;
    std::optional<int> _touch;    // the touch of the held button
    SDL_JoystickID _holder = -1;  // the controller that holds it
    Uint8 _button = 0;            // and its button
};

}  // namespace engine
