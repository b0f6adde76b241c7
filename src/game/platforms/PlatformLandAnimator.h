#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/core/GameEvents.h"

namespace engine {
class Animator;
}

// Plays a platform's landing animation when the frog lands on it (not on the last platform).
class PlatformLandAnimator : public engine::Component {
public:
    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

private:
    void TriggerAnimation(engine::Vector2 froglandpos, engine::SceneObject* platform, bool isLastPlatform);

    engine::Ref<engine::Animator> _animator;
};
