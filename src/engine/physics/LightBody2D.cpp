/*
 * Moves a fixtureless body and decides when it sleeps, without Box2D's world. Setting a nonzero
 * velocity wakes it, Step() advances it while awake, and enough time at rest puts it back to sleep
 * with its velocities cleared.
 */
#include "engine/physics/LightBody2D.h"

#include <box2d/box2d.h>

namespace engine {

// Each as b2Body and b2Island do it.

void LightBody2D::SetAwake(bool on) {
    if (isStatic) return;
    awake = on;
    sleepTime = 0.0f;
    if (!on) {
        velocity = {};
        angularVelocity = 0.0f;
    }
}

void LightBody2D::SetVelocity(Vector2 v) {
    if (isStatic) return;
    if (v.x * v.x + v.y * v.y > 0.0f) SetAwake(true);
    velocity = v;
}

void LightBody2D::SetAngularVelocity(float w) {
    if (isStatic) return;
    if (w * w > 0.0f) SetAwake(true);
    angularVelocity = w;
}

void LightBody2D::SetStatic(bool on) {
    if (on == isStatic) return;
    isStatic = on;
    if (on) {
        velocity = {};
        angularVelocity = 0.0f;
        awake = false;
        sleepTime = 0.0f;
    }
    // Wakes a body that has become kinematic; for one just made static it returns at once.
    SetAwake(true);
}

void LightBody2D::Step(float h) {
    if (isStatic || !awake) return;
    b2Vec2 v{velocity.x, velocity.y};
    float w = angularVelocity;
    const b2Vec2 translation = h * v;
    // Scales the velocity so the step covers at most b2_maxTranslation: a step four times too long
    // quarters v. The reduced value is stored below, so the body stays slower.
    if (b2Dot(translation, translation) > b2_maxTranslationSquared) v *= b2_maxTranslation / translation.Length();
    const float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
    b2Vec2 c{position.x, position.y};
    c += h * v;
    angle += h * w;
    position = {c.x, c.y};
    velocity = {v.x, v.y};
    angularVelocity = w;
    constexpr float linTolSqr = b2_linearSleepTolerance * b2_linearSleepTolerance;
    constexpr float angTolSqr = b2_angularSleepTolerance * b2_angularSleepTolerance;
    if (w * w > angTolSqr || b2Dot(v, v) > linTolSqr) {
        sleepTime = 0.0f;
    } else {
        // Both speeds must stay within tolerance without a break; a single faster step restarts
        // the count.
        sleepTime += h;
        if (sleepTime >= b2_timeToSleep) SetAwake(false);
    }
}

}  // namespace engine
