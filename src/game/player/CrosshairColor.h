#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameEvents.h"

namespace engine {
class SpriteRenderer;
}

// Fades the crosshair in at each new aim and out once a target is picked, and tints it from white
// to red while a dramatic jump is announced. Both easings run in frame time.
class CrosshairColor : public engine::Component {
public:
    static constexpr float ColorSmoothTime = 0.3f;  // seconds of game time
    static constexpr float AlphaSmoothTime = 0.1f;  // seconds of game time

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;
    void EveryFrame() override;

    void HideCrosshair(const AimedPath& path, float t);
    void ShowCrosshair(const AimedPath& path, engine::Vector2 frogPos);
    void Dramatic();
    void Normal();

private:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    float _alphaTarget = 0.0f;    // 0 hidden, 1 shown
    float _alphaVelocity = 0.0f;  // smooth-damp state of the alpha
    float _colorTarget = 0.0f;    // 0 white, 1 red
    float _colorT = 0.0f;         // the tint now, 0..1
    float _colorVelocity = 0.0f;  // smooth-damp state of the tint
};
