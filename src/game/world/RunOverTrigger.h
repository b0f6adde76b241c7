#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/core/GameEvents.h"

// A trigger area that ends the game when the frog enters it between a jump and its landing.
class RunOverTrigger : public engine::Component, public RunOverTriggerEvents {
public:
    void DeclareHandlers(engine::Handlers& h) override;
    void WhenTriggerEntered(engine::Collider2D& other) override;

private:
    void HandleJump(engine::Vector2 startPos);
    void HandleLand(engine::Vector2 frogLandPos, engine::SceneObject* platform, bool isLastPlatform);

    bool _isInAir = false;
};
