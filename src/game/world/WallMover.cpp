/*
 * Stores the frog's position at each jump and, on the event before landing, adds the height gained
 * to a running target and places the body there.
 */
#include "game/world/WallMover.h"

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/physics/Rigidbody2D.h"

static engine::Registration<WallMover> reg("WallMover");

void WallMover::AtCreation() {
    _rigidbody2D = GetComponent<engine::Rigidbody2D>();
    _rigidbody2D->SetKinematic(true);
}

void WallMover::DeclareHandlers(engine::Handlers& h) {
    h.On<&WallMover::SaveJumpPos>(FrogMoverEvents::OnJump, this)
        .On<&WallMover::Move>(FrogLandDetectorEvents::OnBeforeLand, this);
}

void WallMover::OnFirstFrame() {
    const engine::Vector2 p = _rigidbody2D->Position();
    _target = {p.x, p.y, 0.0f};
}

void WallMover::SaveJumpPos(engine::Vector2 pos) { _frogJumpPos = {pos.x, pos.y, 0.0f}; }

void WallMover::Move(engine::Vector2 frogLandPos) {
    // A jump from 10 that lands at 14 lifts the wall by 4; x stays as first read.
    _target.y = _target.y + (frogLandPos.y - _frogJumpPos.y);
    _rigidbody2D->SetPosition({_target.x, _target.y});
}
