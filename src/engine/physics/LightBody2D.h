#pragma once
#include "engine/math/Vector.h"

namespace engine {

// A body without fixtures that is kinematic or static, kept out of Box2D: what Box2D would keep of
// it and its step, computed with Box2D's own operations and limits, so that it moves, sleeps and
// wakes exactly as a Box2D body would.
struct LightBody2D {
    Vector2 position{};
    float angle = 0.0f;  // radians
    Vector2 velocity{};
    float angularVelocity = 0.0f;  // radians per second
    float sleepTime = 0.0f;        // seconds at rest
    bool awake = true;
    bool isStatic = false;  // else kinematic
    float gravityScale = 1.0f;

    void SetAwake(bool on);
    void SetVelocity(Vector2 v);
    void SetAngularVelocity(float w);
    void SetStatic(bool on);
    // One step of h seconds, if awake.
    void Step(float h);
};

}  // namespace engine
