/*
 * Keeps one body's state in one of two stores: a Box2D body when _body is set, otherwise the plain
 * record _light. Changes go through Join(), which makes sure the scene's physics world has been
 * asked to take the body, and then reach whichever store is live. Reads do not join: before there
 * is a world they answer from the editor fields, the transform or zero. Setting a pose also writes
 * the transform and notes the result in _syncPos or _syncRot. Angles are degrees in the interface
 * and radians in both stores.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cstring>

#include <box2d/box2d.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathOps.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

template <>
struct EnumNames<BodyType> {
    static constexpr std::pair<const char*, int> values[] = {
        {"Dynamic", static_cast<int>(BodyType::Dynamic)},
        {"Kinematic", static_cast<int>(BodyType::Kinematic)},
        {"Static", static_cast<int>(BodyType::Static)},
    };
};

namespace {
const Registration<Rigidbody2D> g_reg("Rigidbody2D", [](auto& t) {
    t.Field("Type", &Rigidbody2D::Type)
        .Field("GravityScale", &Rigidbody2D::GravityScale)
        .Unit("factor")
        .Field("Mass", &Rigidbody2D::Mass, Rigidbody2D::MassRange)
        .Unit("kilograms")
        .Field("FreezeRotation", &Rigidbody2D::FreezeRotation)
        .Field("Interpolate", &Rigidbody2D::Interpolate);
});

BodyType FromB2(b2BodyType t) {
    switch (t) {
        case b2_kinematicBody: return BodyType::Kinematic;
        case b2_staticBody: return BodyType::Static;
        default: return BodyType::Dynamic;
    }
}

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}
}  // namespace

// Asks for a Box2D body whatever the type, where Join() may leave a kinematic or static one
// without.
b2Body* Rigidbody2D::EnsureBody() {
    if (_body) return _body;
    return Owner().GetScene().Module<PhysicsWorld2D>().CreateBody(*this);
}

b2Body* Rigidbody2D::Join() {
    // A null _body with _world set is a light body that has already joined, so it is not added
    // again.
    if (!_body && !_world) Owner().GetScene().Module<PhysicsWorld2D>().AddBody(*this);
    return _body;
}

void Rigidbody2D::AtCreation() { Join(); }

void Rigidbody2D::WhenEnabled() {
    b2Body* b = Join();
    // The object may have been moved while the body was out of the world.
    const Vector3 p = GetTransform().Position();
    const float r = GetTransform().Rotation();
    if (b) {
        b->SetTransform({p.x, p.y}, r * math::Deg2Rad);
        b->SetEnabled(true);
    } else {
        _light.position = p.XY();
        _light.angle = r * math::Deg2Rad;
    }
    _bodyEnabled = true;
    // Noted as the last agreed pose, since body and transform now match; StandsAt() compares
    // against it.
    _syncPos = p;
    _syncRot = r;
    if (_world) _world->BodyEnabledChanged(*this);
}

void Rigidbody2D::WhenDisabled() {
    if (_body) _body->SetEnabled(false);
    _bodyEnabled = false;
    // A target set before disabling is dropped, so it cannot outlast the time the body was out of
    // the world.
    _hasMoveTarget = false;
    if (_world) _world->BodyEnabledChanged(*this);
}

void Rigidbody2D::WhenDestroyed() {
    if (_world) _world->DestroyBody(*this);
}

Rigidbody2D::~Rigidbody2D() {
    if (_world) _world->DestroyBody(*this);
}

BodyType Rigidbody2D::GetBodyType() const {
    if (_body) return FromB2(_body->GetType());
    // One flag is enough here, as a light body is either static or kinematic.
    if (_world) return _light.isStatic ? BodyType::Static : BodyType::Kinematic;
    return Type;
}

void Rigidbody2D::SetBodyType(BodyType type) {
    b2Body* b = Join();
    // Kinematic and static can change places within the light record. Dynamic cannot: a light
    // kinematic body set to Dynamic takes the other branch, gets a Box2D body and then has its
    // type changed. The Type field is not written here.
    if (!b && type != BodyType::Dynamic) {
        if (GetBodyType() == type) return;
        _light.SetStatic(type == BodyType::Static);
    } else {
        if (!b) b = EnsureBody();  // a dynamic body falls: Box2D's work
        // An unchanged type returns before the world is told of a change.
        if (FromB2(b->GetType()) == type) return;
        b->SetType(ToB2(type));
    }
    if (_world) _world->BodyTypeChanged(*this);
}

float Rigidbody2D::GetGravityScale() const {
    if (_body) return _body->GetGravityScale();
    // Once joined, the editor's GravityScale is no longer read here; the live store holds the
    // value.
    return _world ? _light.gravityScale : GravityScale;
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (b2Body* b = Join()) {
        b->SetGravityScale(scale);
        // Box2D does not wake a body for a new scale, so a sleeping one would hang still despite
        // its new gravity.
        b->SetAwake(true);
    } else {
        _light.gravityScale = scale;
        _light.SetAwake(true);
    }
}

// MassRange lets 0 through, which counts as 1 kilogram here, so the result is above zero.
float Rigidbody2D::GetMass() const { return Mass > 0.0f ? Mass : 1.0f; }

Vector2 Rigidbody2D::Position() const {
    if (_body) return {_body->GetPosition().x, _body->GetPosition().y};
    if (_world) return _light.position;
    return GetTransform().Position().XY();
}

void Rigidbody2D::SetPosition(Vector2 position) {
    b2Body* b = Join();
    // Must be worked out before the store is written, because Position() reads that store. With
    // the body at (2, 3) and its transform dragged to (5, 3), setting (2, 3) gives no move, yet
    // StandsAt() is false: the transform is put back and the world is not told of a teleport.
    const bool moves = position != Position();
    if (!moves && StandsAt(position)) {
        // Put where it stands (a follower of something held still): kept awake, nothing rebuilt.
        if (b) {
            if (b->GetType() != b2_staticBody) b->SetAwake(true);
        } else {
            _light.SetAwake(true);
        }
        return;
    }
    if (b) {
        b->SetTransform({position.x, position.y}, b->GetAngle());
        if (b->GetType() != b2_staticBody) b->SetAwake(true);  // a sleeping body would hang where it was put
    } else {
        _light.position = position;
        _light.SetAwake(true);
    }
    Transform& t = GetTransform();
    t.SetPosition({position.x, position.y, t.Position().z});
    // Read back from the transform, so the note holds what the transform really returns, including
    // any rounding under a parent.
    _syncPos = t.Position();
    if (_world && moves) _world->BodyTeleported(*this);  // put where it was, it overlaps what it did
}

bool Rigidbody2D::StandsAt(Vector2 position) const {
    // The same bits in the body, its transform and the last sync (a root object: its local place is its place).
    const Transform& t = GetTransform();
    // Under a parent the local position is not the world position, so the answer is false and the
    // caller does the full placement.
    if (t.Parent() || !_world) return false;
    const Vector2 body = Position();
    const Vector2 placed = t.LocalPosition().XY();
    // Comparing bits is stricter than ==: 0.0 and -0.0 are equal as numbers but differ here, so
    // such a call is not cut short.
    return std::memcmp(&body, &position, sizeof position) == 0 &&
           std::memcmp(&placed, &position, sizeof position) == 0 &&
           std::memcmp(&_syncPos.x, &position.x, sizeof position.x) == 0 &&
           std::memcmp(&_syncPos.y, &position.y, sizeof position.y) == 0;
}

// Only notes the target: Position() still gives the old place after this call, and a second call
// before the target is used replaces the first.
void Rigidbody2D::MovePosition(Vector2 position) {
    Join();
    _hasMoveTarget = true;
    _moveTarget = position;
}

float Rigidbody2D::Rotation() const {
    if (_body) return _body->GetAngle() * math::Rad2Deg;
    if (_world) return _light.angle * math::Rad2Deg;
    return GetTransform().Rotation();
}

void Rigidbody2D::SetRotation(float degrees) {
    b2Body* b = Join();
    // Compared in radians, as stored, because a trip back to degrees could round differently and
    // report a turn that never happened. Full turns are not removed, so 370 after 10 counts as a
    // turn. Without a turn the pose is still written, but the world is not told.
    const bool turns = degrees * math::Deg2Rad != (b ? b->GetAngle() : _light.angle);
    if (b) {
        b->SetTransform(b->GetPosition(), degrees * math::Deg2Rad);
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    } else {
        _light.angle = degrees * math::Deg2Rad;
        _light.SetAwake(true);
    }
    Transform& t = GetTransform();
    t.SetRotation(degrees);
    _syncRot = t.Rotation();
    if (_world && turns) _world->BodyTeleported(*this);
}

Vector2 Rigidbody2D::Velocity() const {
    if (_body) return {_body->GetLinearVelocity().x, _body->GetLinearVelocity().y};
    return _world ? _light.velocity : Vector2{};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    // Box2D wakes the body itself for a velocity other than zero, so no wake call is needed.
    if (b2Body* b = Join())
        b->SetLinearVelocity({velocity.x, velocity.y});
    else
        _light.SetVelocity(velocity);
}

float Rigidbody2D::AngularVelocity() const {
    if (_body) return _body->GetAngularVelocity() * math::Rad2Deg;
    return _world ? _light.angularVelocity * math::Rad2Deg : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (b2Body* b = Join())
        b->SetAngularVelocity(degreesPerSecond * math::Deg2Rad);
    else
        _light.SetAngularVelocity(degreesPerSecond * math::Deg2Rad);
}

// Box2D moves only dynamic bodies by impulses and forces; a light body is never dynamic.
void Rigidbody2D::AddImpulse(Vector2 impulse) {
    // The last argument wakes a sleeping body; without it Box2D would ignore the impulse.
    if (b2Body* b = Join()) b->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

void Rigidbody2D::AddForce(Vector2 force) {
    // Unlike an impulse, a force leaves the velocity as it is until the next step applies it.
    if (b2Body* b = Join()) b->ApplyForceToCenter({force.x, force.y}, true);
}

bool Rigidbody2D::IsAwake() const {
    if (_body) return _body->IsAwake();
    // A body that has not joined a world counts as asleep.
    return _world && _light.awake;
}

void Rigidbody2D::WakeUp() {
    if (b2Body* b = Join())
        b->SetAwake(true);
    else
        _light.SetAwake(true);
}

}  // namespace engine
