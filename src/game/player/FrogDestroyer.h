#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "game/core/GameEvents.h"

namespace engine {
class Rigidbody2D;
}

// Ends a run-over frog: leaves an explosion where it was and deactivates it, so the frog stops
// reacting to everything. The frog stays in the scene, inactive.
class FrogDestroyer : public engine::Component {
public:
    engine::Template ExplosionTemplate;  // the explosion copied at the frog
    float ExplodeDeltaY = 0.0f;          // world units above the frog's body where the explosion goes

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

    void DestroyFrog();

private:
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
};
