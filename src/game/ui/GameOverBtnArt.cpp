#include "game/ui/GameOverBtnArt.h"

#include "engine/core/SceneData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"

static engine::Registration<GameOverBtnArt> reg("GameOverBtnArt", [](auto& t) {
    t.Field("WinSprite", &GameOverBtnArt::WinSprite)
        .Field("FailSprite", &GameOverBtnArt::FailSprite)
        .Field("TargetImage", &GameOverBtnArt::TargetImage)
        .Field("Caption", &GameOverBtnArt::Caption)
        .Field("WinCaption", &GameOverBtnArt::WinCaption)
        .Field("FailCaption", &GameOverBtnArt::FailCaption);
});

void GameOverBtnArt::AtCreation() {
    if (!WinSprite || !FailSprite || !TargetImage || !Caption)
        throw engine::NullReferenceError("WinSprite, FailSprite, TargetImage or Caption not set!");
}

// The same two events as the panel's picture, so the later end of the game wins here as there.
void GameOverBtnArt::WhenEnabled() {
    LevelTrackerEvents::OnLevelComplete.Subscribe<&GameOverBtnArt::ShowWin>(this);
    RunOverTriggerEvents::OnRunOver.Subscribe<&GameOverBtnArt::ShowFail>(this);
}

void GameOverBtnArt::WhenDisabled() {
    LevelTrackerEvents::OnLevelComplete.Unsubscribe<&GameOverBtnArt::ShowWin>(this);
    RunOverTriggerEvents::OnRunOver.Unsubscribe<&GameOverBtnArt::ShowFail>(this);
}

void GameOverBtnArt::ShowWin() {
    TargetImage->Sprite = WinSprite;
    Caption->Content = WinCaption;
}

void GameOverBtnArt::ShowFail() {
    TargetImage->Sprite = FailSprite;
    Caption->Content = FailCaption;
}
