#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace frogtest {

// A game controller plugged in for a test: SDL's virtual joystick, which SDL takes for a controller
// with the usual buttons. It keeps the rumbles asked of it. Needs SDL's game-controller subsystem.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.userdata = this;
        d.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
            return 0;
        };
        const int index = SDL_JoystickAttachVirtualEx(&d);
        if (index >= 0) id = SDL_JoystickGetDeviceInstanceID(index);
        joystick = SDL_JoystickOpen(index);  // to press its buttons
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // The button's new state reaches SDL's event queue at the next poll.
    void Set(SDL_GameControllerButton button, bool down) {
        if (joystick) SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void Unplug() {
        if (!joystick) return;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
    }

    struct Rumble {
        std::uint16_t low, high;
    };
    std::vector<Rumble> rumbles;
    SDL_JoystickID id = -1;
    SDL_Joystick* joystick = nullptr;
};

}  // namespace frogtest
