#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameEvents.h"

namespace engine {
class Animator;
}

// Starts the game-over panel's entrance animation when the panel shows; the animator stays
// disabled in the scene until then.
class GameOverAnimator : public engine::Component {
public:
    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

    void PlayAnimation();

private:
    engine::Ref<engine::Animator> _animator;
};
