/*
 * Supplies the up or down direction for the shared platform motion, and ends that motion for good
 * when the frog jumps.
 */
#include "game/platforms/PlatformMoverVertical.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"
#include "game/platforms/PlatformMover.h"

void PlatformMoverVertical::AtCreation() { _dir = engine::Vector2::Up(); }

void PlatformMoverVertical::DeclareHandlers(engine::Handlers& h) {
    h.On<&PlatformMoverVertical::StopMoving>(FrogMoverEvents::OnJump, this);
}

void PlatformMoverVertical::Flip() {
    _dir = _dir == engine::Vector2::Up() ? engine::Vector2::Down() : engine::Vector2::Up();
}

void PlatformMoverVertical::StopMoving(engine::Vector2) {
    // The mover goes first, since its fixed step calls this strategy; it may already be gone,
    // hence the test.
    if (auto* mover = GetComponent<PlatformMover>()) mover->StopMoving();
    engine::Destroy(*this);
}

static engine::Registration<PlatformMoverVertical> reg("PlatformMoverVertical");
