/*
 * Eases a sprite's tint and alpha toward two separate targets every frame. Events and operations
 * only set a target, so a change halfway through a fade continues from the present value instead
 * of jumping.
 */
#include "game/player/CrosshairColor.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/events/Handlers.h"
#include "engine/math/MathOps.h"
#include "engine/render/SpriteRenderer.h"

static engine::Registration<CrosshairColor> reg("CrosshairColor", [](auto& t) {
    t.Operation("Dramatic", &CrosshairColor::Dramatic).Operation("Normal", &CrosshairColor::Normal);
});

void CrosshairColor::AtCreation() {
    _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    // Only the targets are set here: a sprite that starts visible fades out over the first frames
    // unless an aim arrives.
    _colorTarget = 0.0f;
    _alphaTarget = 0.0f;
}

void CrosshairColor::DeclareHandlers(engine::Handlers& h) {
    h.On<&CrosshairColor::HideCrosshair>(VevevodMoverEvents::OnTarget, this)
        .On<&CrosshairColor::ShowCrosshair>(VevevodMoverEvents::OnReset, this);
}

void CrosshairColor::HideCrosshair(const AimedPath&, float) { _alphaTarget = 0.0f; }

void CrosshairColor::ShowCrosshair(const AimedPath&, engine::Vector2) { _alphaTarget = 1.0f; }

void CrosshairColor::Dramatic() { _colorTarget = 1.0f; }

void CrosshairColor::Normal() { _colorTarget = 0.0f; }

void CrosshairColor::EveryFrame() {
    const float h = engine::Time::DeltaTime();
    _colorT = engine::math::SmoothDamp(_colorT, _colorTarget, _colorVelocity, ColorSmoothTime, h);
    // The tint is rebuilt from _colorT each frame; at 0.5 it is halfway between white and red, (1,
    // 0.5, 0.5).
    const engine::Color tint = engine::math::Lerp(engine::Color::White(), engine::Color::Red(), _colorT);
    engine::SpriteRenderer& sprite = *_spriteRenderer;
    // From the drawer's own alpha, so an alpha set elsewhere is eased from where it is.
    const float alpha = engine::math::SmoothDamp(sprite.Color.a, _alphaTarget, _alphaVelocity, AlphaSmoothTime, h);
    // Takes only red, green and blue from the tint, so the colour fade cannot disturb the alpha
    // fade.
    sprite.Color = engine::Color(tint.r, tint.g, tint.b, alpha);
}
