#include "game/player/FrogAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneData.h"

static engine::Registration<FrogAnimator> reg("FrogAnimator");

void FrogAnimator::AtCreation() { _animator = GetComponent<engine::Animator>(); }

void FrogAnimator::WhenEnabled() {
    FrogMoverEvents::OnJump.Subscribe<&FrogAnimator::Jump>(this);
    FrogMoverEvents::OnFall.Subscribe<&FrogAnimator::Fall>(this);
    FrogLandDetectorEvents::OnLand.Subscribe<&FrogAnimator::Land>(this);
    FrogMoverEvents::OnFail.Subscribe<&FrogAnimator::Fail>(this);
}

void FrogAnimator::WhenDisabled() {
    FrogMoverEvents::OnJump.Unsubscribe<&FrogAnimator::Jump>(this);
    FrogMoverEvents::OnFall.Unsubscribe<&FrogAnimator::Fall>(this);
    FrogLandDetectorEvents::OnLand.Unsubscribe<&FrogAnimator::Land>(this);
    FrogMoverEvents::OnFail.Unsubscribe<&FrogAnimator::Fail>(this);
}

void FrogAnimator::Jump(engine::Vector2) { _animator->SetTrigger("jump"); }

void FrogAnimator::Fall(engine::Vector2) { _animator->SetTrigger("fall"); }

void FrogAnimator::Land(engine::Vector2, engine::SceneObject*, bool) { _animator->SetTrigger("land"); }

void FrogAnimator::Fail() { _animator->SetTrigger("fail"); }
