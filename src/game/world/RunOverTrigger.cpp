/*
 * Keeps an airborne flag from the jump and land events, and raises OnRunOver only when an object
 * with a FrogMover enters the area while that flag is set.
 */
#include "game/world/RunOverTrigger.h"

#include "engine/core/Registry.h"
#include "engine/events/Handlers.h"
#include "engine/physics/Collider2D.h"
#include "game/player/FrogMover.h"

static engine::Registration<RunOverTrigger> reg("RunOverTrigger");

void RunOverTrigger::DeclareHandlers(engine::Handlers& h) {
    h.On<&RunOverTrigger::HandleJump>(FrogMoverEvents::OnJump, this)
        .On<&RunOverTrigger::HandleLand>(FrogLandDetectorEvents::OnLand, this);
}

void RunOverTrigger::HandleJump(engine::Vector2) { _isInAir = true; }

void RunOverTrigger::HandleLand(engine::Vector2, engine::SceneObject*, bool) { _isInAir = false; }

// Nothing here clears the flag, so a second entry before the next landing raises the event again.
void RunOverTrigger::WhenTriggerEntered(engine::Collider2D& other) {
    if (_isInAir && other.Owner().GetComponent<FrogMover>() && OnRunOver) OnRunOver.Raise();
}
