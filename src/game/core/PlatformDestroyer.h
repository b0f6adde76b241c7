#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/core/GameEvents.h"

namespace engine {
class ParticleEffect;
class Rigidbody2D;
}  // namespace engine

// Removes a platform, with a poof, the moment the frog jumps from at or above its height. Its
// presence also marks a collider's object as a platform for the landing detector.
class PlatformDestroyer : public engine::Component {
public:
    engine::Ref<engine::ParticleEffect> Poof;  // the platform's own poof, a child object of the platform

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

private:
    void DestoryIfUnderFrog(engine::Vector2 frogJumpStartPos);

    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
};
