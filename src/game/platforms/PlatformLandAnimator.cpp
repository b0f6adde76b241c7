#include "game/platforms/PlatformLandAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"

static engine::Registration<PlatformLandAnimator> reg("PlatformLandAnimator");

void PlatformLandAnimator::AtCreation() { _animator = GetComponent<engine::Animator>(); }

void PlatformLandAnimator::WhenEnabled() {
    FrogLandDetectorEvents::OnLand.Subscribe<&PlatformLandAnimator::TriggerAnimation>(this);
}

void PlatformLandAnimator::WhenDisabled() {
    FrogLandDetectorEvents::OnLand.Unsubscribe<&PlatformLandAnimator::TriggerAnimation>(this);
}

void PlatformLandAnimator::TriggerAnimation(engine::Vector2, engine::SceneObject* platform, bool isLastPlatform) {
    if (platform == &Owner() && !isLastPlatform) _animator->SetTrigger("land_normal");
}
