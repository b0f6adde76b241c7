/*
 * Gives the new-game control the picture and words that match the result, driven directly by the
 * win and run-over events and not by the panel's OnShow.
 */
#include "game/ui/GameOverBtnArt.h"

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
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
    // Only the references are checked; an empty WinCaption or FailCaption passes and leaves the
    // control without words.
    if (!WinSprite || !FailSprite || !TargetImage || !Caption)
        throw engine::NullReferenceError("WinSprite, FailSprite, TargetImage or Caption not set!");
}

// The same two events as the panel's picture, so the later end of the game wins here as there.
void GameOverBtnArt::DeclareHandlers(engine::Handlers& h) {
    h.On<&GameOverBtnArt::ShowWin>(LevelTrackerEvents::OnLevelComplete, this)
        .On<&GameOverBtnArt::ShowFail>(RunOverTriggerEvents::OnRunOver, this);
}

// Picture and caption are both written here and in ShowFail, so a later event replaces the earlier
// look completely.
void GameOverBtnArt::ShowWin() {
    TargetImage->Sprite = WinSprite;
    Caption->Content = WinCaption;
}

void GameOverBtnArt::ShowFail() {
    TargetImage->Sprite = FailSprite;
    Caption->Content = FailCaption;
}
