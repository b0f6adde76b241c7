#include "game/ui/GameOverAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneData.h"

static engine::Registration<GameOverAnimator> reg("GameOverAnimator", [](auto& t) {
    t.Operation("PlayAnimation", &GameOverAnimator::PlayAnimation);
});

void GameOverAnimator::AtCreation() { _animator = GetComponent<engine::Animator>(); }

void GameOverAnimator::WhenEnabled() { GameOverUiEvents::OnShow.Subscribe<&GameOverAnimator::PlayAnimation>(this); }

void GameOverAnimator::WhenDisabled() { GameOverUiEvents::OnShow.Unsubscribe<&GameOverAnimator::PlayAnimation>(this); }

void GameOverAnimator::PlayAnimation() { _animator->SetEnabled(true); }
