/*
 * Drives a platform from the fixed step: the strategy on the same object moves the body, listeners
 * are told, and only then is the direction checked. The check reads the strategy's velocity and
 * may call Flip, so a turn shows in the motion from the next step on. It ends when a stop event
 * arrives or when another component calls StopMoving.
 */
#include "game/platforms/PlatformMover.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/platforms/PlatformMoverStrategy.h"
#include "game/player/FrogMover.h"
#include "game/world/WallMover.h"

void PlatformMover::AtCreation() {
    _hits.reserve(8);  // the wall check's hits, so its steps allocate nothing
    _rigidbody2D = GetComponent<engine::Rigidbody2D>();
    _moverStrategy = GetComponent<PlatformMoverStrategy>();
    FrogMover* frog = engine::Engine::Current().FindObjectOfType<FrogMover>();
    if (!frog) throw engine::NullReferenceError("The scene has no frog");
    auto* collider = frog->GetComponent<engine::BoxCollider2D>();
    if (!collider) throw engine::NullReferenceError("The frog has no box collider");
    const engine::Bounds2D bounds = collider->GetBounds();
    _frogSize = std::max(bounds.size.x, bounds.size.y);
    auto* frogBody = frog->GetComponent<engine::Rigidbody2D>();
    if (!frogBody) throw engine::NullReferenceError("The frog has no 2D rigid body");
    // Read once, at creation: the height limit in FlipDirIfNeeded stays tied to this point
    // wherever the frog goes later.
    _frogPos = frogBody->Position();
    _speed = engine::Random::Range(MinSpeed, MaxSpeed);
}

void PlatformMover::DeclareHandlers(engine::Handlers& h) {
    h.On<&PlatformMover::StopMoving>(PlatformStopTriggerEvents::OnStop, this);
}

void PlatformMover::EveryFixedStep() {
    Move();
    FlipDirIfNeeded();
}

void PlatformMover::Move() {
    _moverStrategy->MoveOnPhysicsStep(*_rigidbody2D, _speed);
    if (OnMove) OnMove.Raise(&Owner());
}

void PlatformMover::FlipDirIfNeeded() {
    const engine::Vector2 v = _moverStrategy->GetVelocity();
    // Only a sinking platform is held to this limit. With a frog size of 0.5 the limit is 1.0, so
    // a platform 0.9 above the stored frog position turns and one 1.1 above it does not.
    bool turn = v.y < 0.0f && (_rigidbody2D->Position().y - _frogPos.y) < 2.0f * _frogSize;
    if (!turn) turn = CheckWall(v);
    if (turn) _moverStrategy->Flip();
}

bool PlatformMover::CheckWall(engine::Vector2 dir) {
    engine::Physics2D::RaycastAll(_rigidbody2D->Position(), dir, 2.0f * _frogSize,
                                  engine::Physics2D::DefaultRaycastLayers, _hits);
    // The whole list is searched, because a nearer collider that is no wall must not hide a wall
    // behind it.
    for (const auto& hit : _hits)
        if (hit.collider && hit.collider->Owner().GetComponent<WallMover>()) return true;
    return false;
}

// Disabled at once, not only at the end of the frame: the fixed steps still to come in this frame
// must not move the platform again.
void PlatformMover::StopMoving() {
    SetEnabled(false);
    engine::Destroy(*this);
}

static engine::Registration<PlatformMover> reg("PlatformMover");
