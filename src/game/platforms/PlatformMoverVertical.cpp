#include "game/platforms/PlatformMoverVertical.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneData.h"
#include "game/core/GameEvents.h"
#include "game/platforms/PlatformMover.h"

void PlatformMoverVertical::AtCreation() { _dir = engine::Vector2::Up(); }

void PlatformMoverVertical::WhenEnabled() { FrogMoverEvents::OnJump.Subscribe<&PlatformMoverVertical::StopMoving>(this); }

void PlatformMoverVertical::WhenDisabled() { FrogMoverEvents::OnJump.Unsubscribe<&PlatformMoverVertical::StopMoving>(this); }

void PlatformMoverVertical::Flip() {
    _dir = _dir == engine::Vector2::Up() ? engine::Vector2::Down() : engine::Vector2::Up();
}

void PlatformMoverVertical::StopMoving(engine::Vector2) {
    if (auto* mover = GetComponent<PlatformMover>()) mover->StopMoving();
    engine::Destroy(*this);
}

static engine::Registration<PlatformMoverVertical> reg("PlatformMoverVertical");
