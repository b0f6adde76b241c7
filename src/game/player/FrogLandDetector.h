#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/GameEvents.h"

namespace engine {
class Rigidbody2D;
class BoxCollider2D;
}  // namespace engine

// Decides when a fall has ended on a platform. From the end of the frame the fall began in it
// reports the first touch of a platform from above (OnContact) and, once the frog is at rest on a
// platform other than the last one landed on, OnBeforeLand, OnLand and OnAfterLand in one step.
class FrogLandDetector : public engine::Component, public FrogLandDetectorEvents {
public:
    void CheckLanding(engine::Vector2 frogFallPos);
    void FireOnContact(engine::SceneObject* platform);
    // The first platform among the frog collider's current contacts, in the physics' order.
    engine::SceneObject* GetTouchingPlatform() const;

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;
    void EveryFixedStep() override;
    void WhenContactBegins(const engine::Contact2D& contact) override;

private:
    engine::Routine DelayedCheckLanding();

    bool _checkLanding = false;
    bool _checkContact = false;
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
    engine::Ref<engine::BoxCollider2D> _boxCollider2D;
    engine::Ref<engine::SceneObject> _prevPlatform;
};
