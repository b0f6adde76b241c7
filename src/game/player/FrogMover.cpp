/*
 * Runs a jump in two phases: a glide along the aimed path, steered by an eased parameter, and then
 * a fall left to the physics. JumpToTarget starts the glide and DoFall switches to the fall, which
 * ends in OnFail at the platform's height or quietly when a new platform is created. Create and
 * move events keep that height current.
 */
#include "game/player/FrogMover.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/events/Handlers.h"
#include "engine/math/MathOps.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/player/PathMover.h"

static engine::Registration<FrogMover> reg("FrogMover", [](auto& t) {
    t.Field("JumpSmoothTime", &FrogMover::JumpSmoothTime)
        .Unit("seconds of game time")
        .Field("ExtraForce", &FrogMover::ExtraForce)
        .Unit("newton seconds");
});

namespace {
// The glide ends this far short of the target parameter; impulse and gravity cover the rest.
constexpr float FallShortOfTarget = 0.05f;
constexpr float FallGravityScale = 2.0f;
}  // namespace

void FrogMover::AtCreation() {
    _mover = GetComponent<PathMover>();
    _rigidbody2D = GetComponent<engine::Rigidbody2D>();
}

void FrogMover::DeclareHandlers(engine::Handlers& h) {
    h.On<&FrogMover::JumpToTarget>(VevevodMoverEvents::OnTarget, this)
        .On<&FrogMover::SavePlatformYOnCreate>(PlatformCreatorEvents::OnCreate, this)
        .On<&FrogMover::SavePlatformY>(PlatformMoverEvents::OnMove, this);
}

// The smoothing velocity is kept from the previous jump on purpose.
void FrogMover::JumpToTarget(AimedPath path, float t) {
    _targetT = t;
    _path = std::move(path);
    _isJump = true;
    _t = 0.0f;
    // Every glide step measures its path parameter from this fixed start, not from where the frog
    // is now.
    _jumpStart = _rigidbody2D->Position();
    _rigidbody2D->SetRotation(0.0f);
    _lastJumpDir = engine::Vector2::Zero();
    if (OnJump) OnJump.Raise(_rigidbody2D->Position());
}

void FrogMover::EveryFixedStep() {
    if (_isFall) {
        if (_rigidbody2D->Position().y > _platformY) return;
        _isFall = false;
        if (OnFail) OnFail.Raise();
    } else if (_isJump) {
        // With a target of 0.9 the glide ends once _t reaches about 0.85. Easing slows down near
        // its target, so waiting for the exact value would drag out the end of the jump.
        if (_t + FallShortOfTarget >= _targetT) {
            DoFall();
            return;
        }
        _t = engine::math::SmoothDamp(_t, _targetT, _velocity, JumpSmoothTime, engine::Time::DeltaTime());
        const engine::Vector2 dir = _mover->MoveToT(_jumpStart, _path, _t, false);
        // Zero means that no direction has been recorded in this jump yet, so the first step
        // cannot count as a bounce.
        if (!(_lastJumpDir == engine::Vector2::Zero()) && !(_lastJumpDir == dir))
            if (OnBounce) OnBounce.Raise();
        _lastJumpDir = dir;
    }
}

void FrogMover::DoFall() {
    // The body type changes first, because gravity and impulses act only on a dynamic body.
    _rigidbody2D->SetBodyType(engine::BodyType::Dynamic);
    _rigidbody2D->SetGravityScale(FallGravityScale);
    _rigidbody2D->AddImpulse(_lastJumpDir * ExtraForce);
    _isJump = false;
    _isFall = true;
    if (OnFall) OnFall.Raise(_rigidbody2D->Position());
}

void FrogMover::SavePlatformYOnCreate(engine::SceneObject* platform) {
    // Ends the miss check before the new height is stored; otherwise a platform created above the
    // frog would count as a miss at the next step.
    _isFall = false;
    SavePlatformY(platform);
}

void FrogMover::SavePlatformY(engine::SceneObject* platform) {
    if (!platform) throw engine::NullReferenceError("The platform is not set");
    _platformY = engine::Ref<engine::Rigidbody2D>(platform->GetComponent<engine::Rigidbody2D>())->Position().y;
}
