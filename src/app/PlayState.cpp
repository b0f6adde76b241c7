/*
 * Tells whether a level is in play by remembering which scene was active when the start menu hid
 * and comparing it with the active one.
 */
#include "app/PlayState.h"

#include "engine/core/Engine.h"
#include "game/core/GameEvents.h"

namespace app {

using io::tavlo::startmenu::StartMenuEvents;

PlayState::PlayState(engine::Engine& engine) : _engine(engine) {
    StartMenuEvents::OnHide.Subscribe<&PlayState::Started>(this);
    GameOverUiEvents::OnShow.Subscribe<&PlayState::Ended>(this);
}

// Undoes both subscriptions, which were made with this object's address.
PlayState::~PlayState() {
    StartMenuEvents::OnHide.Unsubscribe<&PlayState::Started>(this);
    GameOverUiEvents::OnShow.Unsubscribe<&PlayState::Ended>(this);
}

void PlayState::Started() { _scene = _engine.HasActiveScene() ? &_engine.ActiveScene() : nullptr; }

// Null makes Playing false until the next Started.
void PlayState::Ended() { _scene = nullptr; }

bool PlayState::Playing() const { return _scene && _engine.HasActiveScene() && &_engine.ActiveScene() == _scene; }

}  // namespace app
