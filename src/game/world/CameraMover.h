#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/core/GameEvents.h"

namespace engine {
class Rigidbody2D;
}

// Eases the camera up the climb: toward the next platform at the jump, holding on a miss, a jolt
// at the first contact, and a settling move a while after the landing. Only the height changes.
class CameraMover : public engine::Component {
public:
    float Gap = 0.0f;           // world units the target height lies below the platform or landing point
    float BounceTime = 0.0f;    // seconds of game time from the landing to the settling move
    float BounceAmount = 0.0f;  // world units added to the camera's height by the contact jolt

    void DeclareHandlers(engine::Handlers& h) override;
    void OnFirstFrame() override;
    void EveryFrame() override;

private:
    static constexpr float MoveSmoothTime = 0.4f;    // seconds, the jump and the settling move
    static constexpr float BounceSmoothTime = 0.2f;  // seconds, the contact jolt

    void SaveNextPlatform(engine::SceneObject* platform);
    void Move(engine::Vector2 startPos);
    void HandleFall(engine::Vector2 frogFallPos);
    void BounceCamera(engine::Vector2 frogLandPos, engine::SceneObject* platform, bool isLastPlatform);
    void FixPos(engine::Vector2 frogLandPos, engine::SceneObject* platform, bool isLastPlatform);
    engine::Routine DelayedFixPos(engine::Vector2 frogLandPos);

    engine::Vector3 _target{};
    engine::Vector3 _velocity{};
    engine::Ref<engine::Rigidbody2D> _nextPlatform;
    float _smoothTime = 0.0f;
};
