/*
 * Turns controller events into touches of the touch service or back key presses, with at most one
 * touch held across all controllers. The press remembers its controller and button, and only a
 * matching release or that controller's removal lifts it.
 */
#include "engine/input/ControllerButtons.h"

#include <SDL_gamecontroller.h>

#include "engine/input/Input.h"
#include "engine/input/TouchService.h"

namespace engine {

void ControllerButtons::Lift() {
    if (_touch) _touches.InjectUp(*_touch);
    _touch.reset();
}

bool ControllerButtons::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERBUTTONDOWN: {
            const Uint8 button = event.cbutton.button;
            if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_BACK) {
                Input::PressBack();
                return true;
            }
            const bool tap = button == SDL_CONTROLLER_BUTTON_A;
            // While a touch is held, A and start are refused, but B and back still work.
            if ((!tap && button != SDL_CONTROLLER_BUTTON_START) || _touch) return false;
            _touch = _touches.PressAsKey(tap);
            // Start gives no touch when no control takes key presses.
            if (!_touch) return false;
            _holder = event.cbutton.which;
            _button = button;
            return true;
        }
        case SDL_CONTROLLERBUTTONUP:
            if (!_touch || event.cbutton.which != _holder || event.cbutton.button != _button) return false;
            Lift();
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (!_touch || event.cdevice.which != _holder) return false;
            Lift();
            return true;
        default: return false;
    }
}

}  // namespace engine
