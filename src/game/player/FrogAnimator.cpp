/*
 * Passes the frog's jump, fall, landing and miss events on to the animator as named triggers. The
 * handlers take the event arguments only to match the signatures and ignore them, so a landing on
 * the last platform sets the same trigger as any other.
 */
#include "game/player/FrogAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"

static engine::Registration<FrogAnimator> reg("FrogAnimator");

void FrogAnimator::AtCreation() { _animator = GetComponent<engine::Animator>(); }

void FrogAnimator::DeclareHandlers(engine::Handlers& h) {
    h.On<&FrogAnimator::Jump>(FrogMoverEvents::OnJump, this)
        .On<&FrogAnimator::Fall>(FrogMoverEvents::OnFall, this)
        .On<&FrogAnimator::Land>(FrogLandDetectorEvents::OnLand, this)
        .On<&FrogAnimator::Fail>(FrogMoverEvents::OnFail, this);
}

void FrogAnimator::Jump(engine::Vector2) { _animator->SetTrigger("jump"); }

void FrogAnimator::Fall(engine::Vector2) { _animator->SetTrigger("fall"); }

void FrogAnimator::Land(engine::Vector2, engine::SceneObject*, bool) { _animator->SetTrigger("land"); }

void FrogAnimator::Fail() { _animator->SetTrigger("fail"); }
