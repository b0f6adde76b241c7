#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Range.h"
#include "engine/math/Vector.h"

class b2Body;
class b2Fixture;
class b2PolygonShape;

namespace engine {

class Rigidbody2D;
class PhysicsWorld2D;

// World-space axis-aligned bounds.
struct Bounds2D {
    Vector2 center;
    Vector2 size;  // full width and height
    Vector2 Min() const { return center - size * 0.5f; }
    Vector2 Max() const { return center + size * 0.5f; }
};

// A collider on a body; solid, or a trigger area that reports entering and staying.
// Without a Rigidbody2D on its object (or a parent) it is static.
// Contact and trigger reports go to the components of the collider's own object.
class Collider2D : public Component {
public:
    // Editor-set.
    bool IsTrigger = false;  // trigger area: reports overlaps, stops nothing
    float Friction = 0.4f;   // Coulomb friction coefficient
    float Bounce = 0.0f;     // restitution, 0 = no bounce
    static constexpr Range FrictionRange{0, 100}, BounceRange{0, 10};
    Vector2 Offset{};  // centre offset from the object, in local units

    Rigidbody2D* AttachedBody() const { return _body; }
    Bounds2D GetBounds() const;
    bool OverlapPoint(Vector2 point) const;

    // Solid colliders touching this one now, each once, in a stable order (oldest contact first).
    // Trigger overlaps are not contacts: they come through the trigger reports.
    std::vector<Collider2D*> GetContacts() const;
    // The unit normal of the touching contact with other, pointing from this collider toward it;
    // none while they do not touch.
    std::optional<Vector2> ContactNormal(const Collider2D& other) const;

    b2Fixture* Fixture() const { return _fixture; }

    ~Collider2D() override;

protected:
    friend class PhysicsWorld2D;
    friend class Rigidbody2D;

    // The shape in its body's frame: centre, half extents (world units) and angle (radians).
    struct ShapePose {
        Vector2 center{};
        Vector2 halfExtents{};
        float angle = 0.0f;
        bool operator==(const ShapePose&) const = default;
    };
    // Local-space box of this collider (centre and full size, before any scale).
    void LocalBox(Vector2& center, Vector2& size) const {
        center = Offset;
        size = _localSize ? *_localSize : Vector2{};
    }

    void JoinWorld();
    void LeaveWorld();

    // The shape's size field in local units, where it has one (BoxCollider2D's Size): read every
    // step, so not through a virtual call.
    const Vector2* _localSize = nullptr;
    // What the fixture was built from, read each step to see whether it must change (kept together,
    // next to the editor fields): the fields, the layer, the local box, and when (a transform stamp:
    // a later change of a scale or a place it depends on has a larger one).
    bool _builtTrigger = false;
    float _builtFriction = 0.0f;
    float _builtBounce = 0.0f;
    int _builtLayer = -1;
    Vector2 _keyCenter{};
    Vector2 _keySize{};
    std::uint64_t _keyStamp = 0;
    b2Fixture* _fixture = nullptr;
    b2Body* _ownBody = nullptr;  // static body of a collider with no Rigidbody2D above it
    Rigidbody2D* _body = nullptr;
    PhysicsWorld2D* _world = nullptr;
    std::uint64_t _serial = 0;  // creation order in its world: reports and queries are ordered by it
    ShapePose _builtPose{};
    Vector3 _ownSyncPos{};  // transform of the own static body as last synced
    float _ownSyncRot = 0.0f;
    std::uint64_t _ownSyncStamp = 0;     // Transform::StampNow() when the transform last agreed with the above
    std::vector<Collider2D*> _contacts;  // solid contacts, oldest first
    // For the own overlap test: changed since the last test, moved in this step, and the step in
    // which its own static body was last moved.
    bool _overlapDirty = true;
    bool _moved = false;
    bool _trigRole = false;          // a trigger area on a kinematic or static body
    bool _kinRole = false;           // on a kinematic body
    Vector2 _nearMin{}, _nearMax{};  // its fixture's box and a margin
    std::vector<Collider2D*> _near;  // the other side's entries whose boxes meet this one's
    std::uint64_t _ownMovedStep = 0;
    std::uint32_t _entryIndex = 0;  // its entry, while it has a part in the test
};

// A box, sized in local units and scaled by its transform's world scale (followed at every step
// and at once through Refresh()).
class BoxCollider2D : public Collider2D {
public:
    Vector2 Size{1.0f, 1.0f};  // local units
    // A box thinner than this touches nothing the physics can report.
    static constexpr Range SizeRange{0.01, 10000};

    BoxCollider2D() { _localSize = &Size; }

    // Rebuilds the shape now from Size, Offset and the world scale.
    void Refresh();

    void AtCreation() override;
    void WhenEnabled() override;
    void WhenDisabled() override;
    void WhenDestroyed() override;
    ~BoxCollider2D() override;
};

// One contact as reported to components.
struct Contact2D {
    Collider2D* collider = nullptr;       // the receiver's own collider
    Collider2D* otherCollider = nullptr;  // the collider it touches
    Vector2 point{};                      // world point of the contact
    Vector2 normal{};                     // from collider toward otherCollider
};

}  // namespace engine
