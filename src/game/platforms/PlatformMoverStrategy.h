#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class Rigidbody2D;
}

// How a moving platform travels: sideways or up and down.
class PlatformMoverStrategy : public engine::Component {
public:
    // Reverses the direction of travel; the velocity is left as it is, so the platform brakes.
    virtual void Flip() = 0;
    // Eases the body toward a target `speed` world units ahead, over one fixed step.
    virtual void MoveOnPhysicsStep(engine::Rigidbody2D& rigidbody2D, float speed);
    virtual engine::Vector2 GetVelocity() { return _velocity; }

    engine::Vector2 Dir() const { return _dir; }

protected:
    engine::Vector2 _dir{};
    engine::Vector2 _velocity{};
};
