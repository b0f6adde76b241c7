#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class b2Fixture;

namespace engine {

class Rigidbody2D;

// World-space axis-aligned bounds.
struct Bounds2D {
    Vector2 center;
    Vector2 size;  // full width and height
    Vector2 Min() const { return center - size * 0.5f; }
    Vector2 Max() const { return center + size * 0.5f; }
};

// A collider on a body; solid, or a trigger area that reports entering and staying.
// Without a Rigidbody2D on its object (or a parent) it is static.
class Collider2D : public Component {
public:
    // Editor-set.
    bool IsTrigger = false;  // trigger area: reports overlaps, stops nothing
    float Friction = 0.4f;   // Coulomb friction coefficient
    float Bounce = 0.0f;     // restitution, 0 = no bounce
    Vector2 Offset{};        // centre offset from the object, in local units

    Rigidbody2D* AttachedBody() const { return _body; }
    Bounds2D GetBounds() const;
    bool OverlapPoint(Vector2 point) const;

    // Colliders touching this one now, each once, in a stable order (oldest contact first).
    std::vector<Collider2D*> GetContacts() const;

    b2Fixture* Fixture() const { return _fixture; }

protected:
    friend class PhysicsWorld2D;
    friend class Rigidbody2D;
    Rigidbody2D* _body = nullptr;
    b2Fixture* _fixture = nullptr;
};

// A box, sized in local units and scaled by its transform's world scale (followed at every step
// and at once through Refresh()).
class BoxCollider2D : public Collider2D {
public:
    Vector2 Size{1.0f, 1.0f};  // local units

    // Rebuilds the shape now from Size, Offset and the world scale.
    void Refresh();

    void AtCreation() override;
    void WhenEnabled() override;
    void WhenDisabled() override;
    void WhenDestroyed() override;
    ~BoxCollider2D() override;

private:
    friend class PhysicsWorld2D;
    Vector2 _builtScale{};
    Vector2 _builtSize{};
    Vector2 _builtOffset{};
};

// One contact as reported to components.
struct Contact2D {
    Collider2D* collider = nullptr;       // the receiver's own collider
    Collider2D* otherCollider = nullptr;  // the collider it touches
    Vector2 point{};                      // world point of the contact
    Vector2 normal{};                     // from collider toward otherCollider
};

}  // namespace engine
