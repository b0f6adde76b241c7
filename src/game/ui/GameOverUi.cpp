/*
 * Picks the end picture at once, then lets the hidden panel fade in after a delay. ShowWin and
 * ShowFail differ only in sprite and delay; both start DelayedShow, which raises _targetAlpha from
 * 0 to 1, and EveryFrame moves the visible alpha towards that target.
 */
#include "game/ui/GameOverUi.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/events/Handlers.h"
#include "engine/math/MathOps.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

static engine::Registration<GameOverUi> reg("GameOverUi", [](auto& t) {
    t.Field("FailShowDelay", &GameOverUi::FailShowDelay)
        .Unit("seconds of game time")
        .Field("WinShowDelay", &GameOverUi::WinShowDelay)
        .Unit("seconds of game time")
        .Field("WinSprite", &GameOverUi::WinSprite)
        .Field("FailSprite", &GameOverUi::FailSprite)
        .Field("TargetImage", &GameOverUi::TargetImage)
        .Operation("ShowWin", &GameOverUi::ShowWin)
        .Operation("ShowFail", &GameOverUi::ShowFail);
});

void GameOverUi::AtCreation() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    _targetAlpha = 0.0f;
    _canvasGroup->Alpha = 0.0f;
    // The object stays active while hidden, so touches are switched off separately from the alpha
    // until DelayedShow turns them on.
    _canvasGroup->Interactable = false;
    _canvasGroup->BlocksRaycasts = false;
    if (!WinSprite || !FailSprite || !TargetImage)
        throw engine::NullReferenceError("Object reference not set to an instance of an object");
}

void GameOverUi::DeclareHandlers(engine::Handlers& h) {
    h.On<&GameOverUi::ShowWin>(LevelTrackerEvents::OnLevelComplete, this)
        .On<&GameOverUi::ShowFail>(RunOverTriggerEvents::OnRunOver, this);
}

void GameOverUi::ShowWin() {
    TargetImage->Sprite = WinSprite;
    StartRoutine(DelayedShow(WinShowDelay));
}

void GameOverUi::ShowFail() {
    TargetImage->Sprite = FailSprite;
    StartRoutine(DelayedShow(FailShowDelay));
}

engine::Routine GameOverUi::DelayedShow(float delay) {
    co_await engine::WaitGameSeconds(delay);  // game time: stretches under slow motion
    _targetAlpha = 1.0f;
    // Takes touches from now on, while the fade has only begun.
    _canvasGroup->Interactable = true;
    _canvasGroup->BlocksRaycasts = true;
    // Raised once the panel already takes touches; GameOverAnimator answers by enabling its
    // animator.
    if (OnShow) OnShow.Raise();
}

void GameOverUi::EveryFrame() {
    // _velocity carries the fade's speed from one frame to the next. The step is game time, so at
    // a time scale of 0.25 the fade takes about four times as long in real time.
    _canvasGroup->Alpha = engine::math::SmoothDamp(_canvasGroup->Alpha, _targetAlpha, _velocity, FadeSmoothTime,
                                                   engine::Time::DeltaTime());
}
