#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleEffect;
class SpriteRenderer;
}  // namespace engine

// Switches a platform's look to the checkpoint once it becomes the level's last platform.
class LastPlatformSpriteFixer : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> LeftCap;     // the left end piece
    engine::Ref<engine::SpriteRenderer> RightCap;    // the right end piece
    engine::Ref<engine::SpriteRenderer> Platform;    // the middle piece
    engine::Ref<engine::SpriteRenderer> Checkpoint;  // the checkpoint look, hidden on ordinary platforms
    engine::Ref<engine::ParticleEffect> Poof;        // the platform's poof

    void AtCreation() override;

    void FixSprites();
};
