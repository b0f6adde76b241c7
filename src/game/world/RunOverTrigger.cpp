#include "game/world/RunOverTrigger.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "game/player/FrogMover.h"

static engine::Registration<RunOverTrigger> reg("RunOverTrigger");

void RunOverTrigger::WhenEnabled() {
    FrogMoverEvents::OnJump.Subscribe<&RunOverTrigger::HandleJump>(this);
    FrogLandDetectorEvents::OnLand.Subscribe<&RunOverTrigger::HandleLand>(this);
}

void RunOverTrigger::WhenDisabled() {
    FrogMoverEvents::OnJump.Unsubscribe<&RunOverTrigger::HandleJump>(this);
    FrogLandDetectorEvents::OnLand.Unsubscribe<&RunOverTrigger::HandleLand>(this);
}

void RunOverTrigger::HandleJump(engine::Vector2) { _isInAir = true; }

void RunOverTrigger::HandleLand(engine::Vector2, engine::SceneObject*, bool) { _isInAir = false; }

void RunOverTrigger::WhenTriggerEntered(engine::Collider2D& other) {
    if (_isInAir && other.Owner().GetComponent<FrogMover>() && OnRunOver) OnRunOver.Raise();
}
