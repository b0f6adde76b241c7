/*
 * Listens for OnLand, which names the platform landed on, and fires this object's landing trigger
 * if that platform is its owner.
 */
#include "game/platforms/PlatformLandAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/events/Handlers.h"

static engine::Registration<PlatformLandAnimator> reg("PlatformLandAnimator");

void PlatformLandAnimator::AtCreation() { _animator = GetComponent<engine::Animator>(); }

void PlatformLandAnimator::DeclareHandlers(engine::Handlers& h) {
    h.On<&PlatformLandAnimator::TriggerAnimation>(FrogLandDetectorEvents::OnLand, this);
}

void PlatformLandAnimator::TriggerAnimation(engine::Vector2, engine::SceneObject* platform, bool isLastPlatform) {
    // Each platform carrying this component hears the same landing, hence the owner test.
    if (platform == &Owner() && !isLastPlatform) _animator->SetTrigger("land_normal");
}
