/*
 * Swaps a platform's ordinary sprites for the checkpoint sprite on request. All five parts are
 * checked at creation, so FixSprites can use them without testing them again.
 */
#include "game/platforms/LastPlatformSpriteFixer.h"

#include "engine/core/FieldCodecs.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"

static engine::Registration<LastPlatformSpriteFixer> reg("LastPlatformSpriteFixer", [](auto& t) {
    t.Field("LeftCap", &LastPlatformSpriteFixer::LeftCap)
        .Field("RightCap", &LastPlatformSpriteFixer::RightCap)
        .Field("Platform", &LastPlatformSpriteFixer::Platform)
        .Field("Checkpoint", &LastPlatformSpriteFixer::Checkpoint)
        .Field("Poof", &LastPlatformSpriteFixer::Poof);
});

void LastPlatformSpriteFixer::AtCreation() {
    if (!LeftCap) throw engine::NullReferenceError("LeftCap not set!");
    if (!RightCap) throw engine::NullReferenceError("RightCap not set!");
    if (!Platform) throw engine::NullReferenceError("Platform not set!");
    if (!Checkpoint) throw engine::NullReferenceError("Checkpoint not set!");
    if (!Poof) throw engine::NullReferenceError("Poof not set!");
}

void LastPlatformSpriteFixer::FixSprites() {
    // Only the renderers are switched, not their objects, so whatever else sits on those objects
    // stays active.
    Platform->SetEnabled(false);
    LeftCap->SetEnabled(false);
    RightCap->SetEnabled(false);
    Checkpoint->SetEnabled(true);
    // This sets the colour the effect will start with; it does not play the effect.
    Poof->StartColor = engine::Color::Black();
}
