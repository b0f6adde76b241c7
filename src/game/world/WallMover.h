#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/core/GameEvents.h"

namespace engine {
class Rigidbody2D;
}

// Lifts a wall by exactly the height the frog gained with each landed jump. Its presence also
// marks the wall for the moving platforms, which turn around near it.
class WallMover : public engine::Component {
public:
    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;
    void OnFirstFrame() override;

private:
    void SaveJumpPos(engine::Vector2 pos);
    void Move(engine::Vector2 frogLandPos);

    engine::Vector3 _target{};
    engine::Vector3 _frogJumpPos{};
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
};
