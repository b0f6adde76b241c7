#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Range.h"
#include "engine/math/Vector.h"
#include "engine/physics/LightBody2D.h"

class b2Body;

namespace engine {

class PhysicsWorld2D;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

// A Box2D body that follows its scene object's transform. Kinematic bodies are moved by the game,
// dynamic ones by gravity and forces. The transform and the body agree after every step and set.
// A kinematic or static body without colliders has no Box2D body (it would only cost Box2D an
// island a step): the world moves it as Box2D would, until a collider or the dynamic type needs one.
class Rigidbody2D : public Component {
public:
    // Editor-set.
    BodyType Type = BodyType::Dynamic;  // body kind at creation
    float GravityScale = 1.0f;          // multiplies the world's gravity
    float Mass = 1.0f;                  // kilograms; the collider's density is chosen to give it
    static constexpr Range MassRange{0, 1e6};
    bool FreezeRotation = false;  // keeps the body upright under contacts
    bool Interpolate = false;     // drawn between its last two fixed-step poses, so it glides at any frame rate

    BodyType GetBodyType() const;
    void SetBodyType(BodyType type);
    bool IsKinematic() const { return GetBodyType() == BodyType::Kinematic; }
    void SetKinematic(bool kinematic) { SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

    float GetGravityScale() const;
    void SetGravityScale(float scale);
    float GetMass() const;

    // World position of the body (world units).
    Vector2 Position() const;
    // Puts the body there at once, without passing through the space between.
    void SetPosition(Vector2 position);
    // Moves the body there during the next physics step, colliding on the way (kinematic).
    void MovePosition(Vector2 position);

    // Degrees counter-clockwise.
    float Rotation() const;
    void SetRotation(float degrees);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // An impulse at the centre of mass: the velocity changes by impulse / mass at once.
    void AddImpulse(Vector2 impulse);
    void AddForce(Vector2 force);

    bool IsAwake() const;
    void WakeUp();

    // Box2D's body, or null while it needs none.
    b2Body* Body() const { return _body; }
    // Box2D's body, made now if there is none (before its enabled step it takes no part in the world).
    b2Body* EnsureBody();

    void AtCreation() override;
    void WhenEnabled() override;
    void WhenDisabled() override;
    void WhenDestroyed() override;
    ~Rigidbody2D() override;

private:
    bool StandsAt(Vector2 position) const;
    friend class PhysicsWorld2D;
    friend class Collider2D;
    // Joins its scene's world if it has not; its Box2D body, or null while it needs none.
    b2Body* Join();
    b2Body* _body = nullptr;
    LightBody2D _light;         // the body while it has no Box2D one
    bool _bodyEnabled = false;  // its body takes part in the world (as Box2D's enabled flag)
    bool _hasMoveTarget = false;
    Vector2 _moveTarget{};
    PhysicsWorld2D* _world = nullptr;
    Vector3 _syncPos{};            // transform position as last synced with the body
    float _syncRot = 0.0f;         // transform rotation as last synced, degrees
    std::uint64_t _syncStamp = 0;  // Transform::StampNow() when the transform last agreed with the above
    Vector2 _velocityBeforeMove{};
    Vector2 _stepStart{};  // position before the last fixed step, for drawing between steps
    bool _hasStepStart = false;
    bool _drawnBetween = false;     // the transform shows an in-between pose right now
    Vector3 _drawnPos{};            // local position to put back after drawing
    std::uint64_t _drawnStamp = 0;  // Transform::StampNow() after the in-between pose was set (0: it was not synced)
    float _angularBeforeMove = 0.0f;
    std::uint64_t _serial = 0;
    std::uint64_t _movedStep = 0;  // the world's step in which the body last moved
    // Its colliders' entries in the world's own overlap test: a range of them.
    std::uint32_t _entryFirst = 0;
    std::uint32_t _entryCount = 0;
};

}  // namespace engine
