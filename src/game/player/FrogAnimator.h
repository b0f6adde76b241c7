#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameEvents.h"

namespace engine {
class Animator;
}

// Turns the frog's jump, fall, landing and miss into triggers of its animation state machine.
class FrogAnimator : public engine::Component {
public:
    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

    void Jump(engine::Vector2 startPos);
    void Fall(engine::Vector2 fallPos);
    void Land(engine::Vector2 landPos, engine::SceneObject* platform, bool isLastPlatform);
    void Fail();

private:
    engine::Ref<engine::Animator> _animator;
};
