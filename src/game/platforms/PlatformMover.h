#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "game/core/GameEvents.h"

namespace engine {
class Rigidbody2D;
}
class PlatformMoverStrategy;

// Drives a moving platform every fixed step and turns it near walls and before it sinks too close
// to the frog. Removed for good when the platform stops.
class PlatformMover : public engine::Component, public PlatformMoverEvents {
public:
    static constexpr float MinSpeed = 0.7f;  // lowest drawn speed, world units ahead per step
    static constexpr float MaxSpeed = 1.0f;  // highest drawn speed

    void Move();
    void FlipDirIfNeeded();
    bool CheckWall(engine::Vector2 dir);
    void StopMoving();

    float Speed() const { return _speed; }

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;
    void EveryFixedStep() override;

private:
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
    engine::Ref<PlatformMoverStrategy> _moverStrategy;
    engine::Vector2 _frogPos{};
    float _frogSize = 0.0f;
    std::vector<engine::RaycastHit2D> _hits;  // kept between steps
    float _speed = 0.0f;
};
