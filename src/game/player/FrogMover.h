#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/core/AimedPath.h"
#include "game/core/GameEvents.h"

namespace engine {
class Rigidbody2D;
}
class PathMover;

// Carries out the jump: the frog glides along the aimed path, its path parameter easing toward the
// target; shortly before it the frog becomes a falling body with an impulse along its last
// direction, and a frog that sinks to the next platform's height has missed (OnFail).
class FrogMover : public engine::Component, public FrogMoverEvents {
public:
    float JumpSmoothTime = 0.3f;  // smooth time of the path parameter's easing, seconds of game time
    float ExtraForce = 1.0f;      // size of the impulse at the start of the fall, newton seconds

    void JumpToTarget(AimedPath path, float t);
    void SavePlatformYOnCreate(engine::SceneObject* platform);
    void SavePlatformY(engine::SceneObject* platform);

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;
    void EveryFixedStep() override;

private:
    void DoFall();

    float _targetT = 0.0f;
    AimedPath _path;
    bool _isJump = false;
    bool _isFall = false;
    float _t = 0.0f;
    float _velocity = 0.0f;
    engine::Vector2 _lastJumpDir;
    engine::Vector2 _jumpStart;
    engine::Ref<PathMover> _mover;
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
    float _platformY = 0.0f;
};
