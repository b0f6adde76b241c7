/*
 * Eases the camera toward _target every frame, while the event handlers only change the target's
 * height and the smoothing time. A created platform is remembered so that the next jump can aim at
 * it. Contact sets a short jolt, and a routine started by the landing later replaces it with the
 * resting height.
 */
#include "game/world/CameraMover.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/events/Handlers.h"
#include "engine/math/MathOps.h"
#include "engine/physics/Rigidbody2D.h"

static engine::Registration<CameraMover> reg("CameraMover", [](auto& t) {
    t.Field("Gap", &CameraMover::Gap)
        .Unit("world units")
        .Field("BounceTime", &CameraMover::BounceTime)
        .Unit("seconds of game time")
        .Field("BounceAmount", &CameraMover::BounceAmount)
        .Unit("world units");
});

void CameraMover::DeclareHandlers(engine::Handlers& h) {
    h.On<&CameraMover::SaveNextPlatform>(PlatformCreatorEvents::OnCreate, this)
        .On<&CameraMover::Move>(FrogMoverEvents::OnJump, this)
        .On<&CameraMover::HandleFall>(FrogMoverEvents::OnFall, this)
        .On<&CameraMover::BounceCamera>(FrogLandDetectorEvents::OnContact, this)
        .On<&CameraMover::FixPos>(FrogLandDetectorEvents::OnLand, this);
}

// Starts the target where the camera is, so it does not drift toward the origin; the handlers
// write only y, so x and z keep these values.
void CameraMover::OnFirstFrame() { _target = GetTransform().Position(); }

void CameraMover::EveryFrame() {
    engine::Transform& t = GetTransform();
    t.SetPosition(engine::math::SmoothDamp(t.Position(), _target, _velocity, _smoothTime, engine::Time::DeltaTime()));
}

void CameraMover::SaveNextPlatform(engine::SceneObject* platform) {
    _nextPlatform = platform->GetComponent<engine::Rigidbody2D>();
}

// No next platform exists only when the Vevevod gave up looking for a place for it; the camera then
// stays where it is rather than fail on every jump.
void CameraMover::Move(engine::Vector2) {
    if (!_nextPlatform) return;
    _smoothTime = MoveSmoothTime;
    _target.y = _nextPlatform->Position().y - Gap;
}

void CameraMover::HandleFall(engine::Vector2 frogFallPos) {
    // A fall counts as a miss only below the platform aimed at; taking the camera's present height
    // as target ends the climb.
    if (_nextPlatform && frogFallPos.y < _nextPlatform->Position().y) _target.y = GetTransform().Position().y;
}

void CameraMover::BounceCamera(engine::Vector2, engine::SceneObject*, bool) {
    _smoothTime = BounceSmoothTime;
    _target.y = GetTransform().Position().y + BounceAmount;
}

void CameraMover::FixPos(engine::Vector2 frogLandPos, engine::SceneObject*, bool) {
    StartRoutine(DelayedFixPos(frogLandPos));
}

engine::Routine CameraMover::DelayedFixPos(engine::Vector2 frogLandPos) {
    co_await engine::WaitGameSeconds(BounceTime);
    _smoothTime = MoveSmoothTime;
    // With Gap 3, a landing at 20 settles the camera at 17.
    _target.y = frogLandPos.y - Gap;
}
