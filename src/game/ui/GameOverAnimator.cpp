/*
 * Enables the animator on its own object when OnShow is raised. GameOverUi raises that only after
 * its delay, so the animation starts with the fade, not at the game's end.
 */
#include "game/ui/GameOverAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"

static engine::Registration<GameOverAnimator> reg("GameOverAnimator", [](auto& t) {
    t.Operation("PlayAnimation", &GameOverAnimator::PlayAnimation);
});

void GameOverAnimator::AtCreation() { _animator = GetComponent<engine::Animator>(); }

void GameOverAnimator::DeclareHandlers(engine::Handlers& h) {
    h.On<&GameOverAnimator::PlayAnimation>(GameOverUiEvents::OnShow, this);
}

void GameOverAnimator::PlayAnimation() { _animator->SetEnabled(true); }
