#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Rigidbody2D;
}  // namespace engine

// Holds a body at a fixed height below (or above) the camera, on the centre line.
class BottomWallMover : public engine::Component {
public:
    engine::Ref<engine::Camera> FrogCamera;  // the game camera whose height is followed

    void AtCreation() override;
    void EveryFixedStep() override;

private:
    float _deltaY = 0.0f;
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
};
