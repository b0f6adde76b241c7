#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/core/GameEvents.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

// The panel that ends every game: after a win or a run-over it waits, then fades in over the game
// with the win or fail picture and takes touches for its new-game control.
class GameOverUi : public engine::Component, public GameOverUiEvents {
public:
    static constexpr float FadeSmoothTime = 0.4f;  // seconds of game time

    float FailShowDelay = 0.0f;              // seconds of game time from the run-over to the panel
    float WinShowDelay = 0.0f;               // seconds of game time from the level's completion to the panel
    engine::Sprite WinSprite;                // picture after a win; required
    engine::Sprite FailSprite;               // picture after a fail; required
    engine::Ref<engine::Image> TargetImage;  // the panel's image that shows the win or fail picture; required

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;
    void EveryFrame() override;

    void ShowWin();
    void ShowFail();

private:
    engine::Routine DelayedShow(float delay);

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    float _targetAlpha = 0.0f;  // 0 while hidden, 1 once shown
    float _velocity = 0.0f;     // smooth-damp state of the alpha
};
