/*
 * Keeps a list of opened SDL controllers and picks the one to rumble. SDL events and the checks in
 * Active() both change the list through Open() and Close(). Entries are known by instance id,
 * because a device index can pass to another controller as others come and go.
 */
#include "engine/platform/GameControllers.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

GameControllers::GameControllers() {
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_started) return;
    // SDL may also report these as added later; Open() ignores the repeats.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

GameControllers::~GameControllers() {
    // Controllers are closed while their subsystem is still running.
    for (const Pad& p : _pads) SDL_GameControllerClose(p.controller);
    _pads.clear();
    if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GameControllers::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL counts opens of the same device, so a second open would need a second close.
    if (id < 0 || std::any_of(_pads.begin(), _pads.end(), [id](const Pad& p) { return p.id == id; })) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) _pads.push_back({id, c});
}

void GameControllers::Close(SDL_JoystickID id) {
    for (auto it = _pads.begin(); it != _pads.end(); ++it) {
        if (it->id != id) continue;
        SDL_GameControllerClose(it->controller);
        _pads.erase(it);
        break;
    }
    // With the last-used controller gone, Active() falls back to the first in the list.
    if (_lastUsed == id) _lastUsed = -1;
}

void GameControllers::HandleEvent(const SDL_Event& event) {
    if (!_started) return;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); break;     // a device index
        case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); break;  // an instance id
        case SDL_CONTROLLERBUTTONDOWN: _lastUsed = event.cbutton.which; break;
        default: break;
    }
}

SDL_GameController* GameControllers::Active() {
    if (!_started) return nullptr;
    // Collected first, because Close() erases from _pads and would upset a loop running over it.
    std::vector<SDL_JoystickID> gone;
    for (const Pad& p : _pads)
        if (!SDL_GameControllerGetAttached(p.controller)) gone.push_back(p.id);
    for (SDL_JoystickID id : gone) Close(id);
    // Only an empty list is searched for again; otherwise newcomers arrive through events.
    if (_pads.empty())
        for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
    for (const Pad& p : _pads)
        if (p.id == _lastUsed) return p.controller;
    return _pads.empty() ? nullptr : _pads.front().controller;
}

}  // namespace engine
