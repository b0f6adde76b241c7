#pragma once
// What the files of PhysicsWorld2D share: conversions to and from Box2D, the layer test, and the
// world's Box2D callbacks. Only those files include it.
#include <box2d/box2d.h>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics_detail {

inline Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

inline b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }

// World place of a transform, without the calls for the common root object.
inline Vector3 WorldPosition(const Transform& t) { return t.Parent() ? t.Position() : t.LocalPosition(); }
inline float WorldRotation(const Transform& t) { return t.Parent() ? t.Rotation() : t.LocalRotation(); }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

inline bool Collides(int layerA, int layerB) {
    if (layerA < 0 || layerA >= Layers::Count || layerB < 0 || layerB >= Layers::Count) return true;
    return (PhysicsSettings::Current().collides[layerA] >> layerB) & 1u;
}

}  // namespace engine::physics_detail

namespace engine {

struct PhysicsWorld2D::Listener : b2ContactListener {
    PhysicsWorld2D& world;
    explicit Listener(PhysicsWorld2D& w) : world(w) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
};

struct PhysicsWorld2D::Filter : b2ContactFilter {
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
};

// (Here, for the steps of the files that call it each step.)
inline void PhysicsWorld2D::MarkMoved(Rigidbody2D& rb, std::uint64_t step) {
    if (rb._movedStep == step) return;
    rb._movedStep = step;
    _movedBodies.push_back(&rb);
}

}  // namespace engine
