#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/SceneData.h"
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
        .Field("Mass", &Rigidbody2D::Mass, Rigidbody2D::MassRange)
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

b2Body* Rigidbody2D::EnsureBody() {
    if (_body) return _body;
    return Owner().GetScene().Module<PhysicsWorld2D>().CreateBody(*this);
}

void Rigidbody2D::AtCreation() { EnsureBody(); }

void Rigidbody2D::WhenEnabled() {
    b2Body* b = EnsureBody();
    // The object may have been moved while the body was out of the world.
    const Vector3 p = GetTransform().Position();
    const float r = GetTransform().Rotation();
    b->SetTransform({p.x, p.y}, r * math::Deg2Rad);
    _syncPos = p;
    _syncRot = r;
    b->SetEnabled(true);
    if (_world) _world->BodyEnabledChanged(*this);
}

void Rigidbody2D::WhenDisabled() {
    if (_body) _body->SetEnabled(false);
    _hasMoveTarget = false;
    if (_world) _world->BodyEnabledChanged(*this);
}

void Rigidbody2D::WhenDestroyed() {
    if (_world) _world->DestroyBody(*this);
}

Rigidbody2D::~Rigidbody2D() {
    if (_world) _world->DestroyBody(*this);
}

BodyType Rigidbody2D::GetBodyType() const { return _body ? FromB2(_body->GetType()) : Type; }

void Rigidbody2D::SetBodyType(BodyType type) {
    b2Body* b = EnsureBody();
    if (FromB2(b->GetType()) == type) return;
    b->SetType(ToB2(type));
    if (_world) _world->BodyTypeChanged(*this);
}

float Rigidbody2D::GetGravityScale() const { return _body ? _body->GetGravityScale() : GravityScale; }

void Rigidbody2D::SetGravityScale(float scale) {
    b2Body* b = EnsureBody();
    b->SetGravityScale(scale);
    b->SetAwake(true);
}

float Rigidbody2D::GetMass() const { return Mass > 0.0f ? Mass : 1.0f; }

Vector2 Rigidbody2D::Position() const {
    if (_body) return {_body->GetPosition().x, _body->GetPosition().y};
    return GetTransform().Position().XY();
}

void Rigidbody2D::SetPosition(Vector2 position) {
    b2Body* b = EnsureBody();
    b->SetTransform({position.x, position.y}, b->GetAngle());
    if (b->GetType() != b2_staticBody) b->SetAwake(true);  // a sleeping body would hang where it was put
    Transform& t = GetTransform();
    t.SetPosition({position.x, position.y, t.Position().z});
    _syncPos = t.Position();
    if (_world) _world->BodyTeleported(*this);
}

void Rigidbody2D::MovePosition(Vector2 position) {
    EnsureBody();
    _hasMoveTarget = true;
    _moveTarget = position;
}

float Rigidbody2D::Rotation() const {
    if (_body) return _body->GetAngle() * math::Rad2Deg;
    return GetTransform().Rotation();
}

void Rigidbody2D::SetRotation(float degrees) {
    b2Body* b = EnsureBody();
    b->SetTransform(b->GetPosition(), degrees * math::Deg2Rad);
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    Transform& t = GetTransform();
    t.SetRotation(degrees);
    _syncRot = t.Rotation();
    if (_world) _world->BodyTeleported(*this);
}

Vector2 Rigidbody2D::Velocity() const {
    if (!_body) return {};
    const b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) { EnsureBody()->SetLinearVelocity({velocity.x, velocity.y}); }

float Rigidbody2D::AngularVelocity() const { return _body ? _body->GetAngularVelocity() * math::Rad2Deg : 0.0f; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    EnsureBody()->SetAngularVelocity(degreesPerSecond * math::Deg2Rad);
}

void Rigidbody2D::AddImpulse(Vector2 impulse) {
    EnsureBody()->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

void Rigidbody2D::AddForce(Vector2 force) { EnsureBody()->ApplyForceToCenter({force.x, force.y}, true); }

bool Rigidbody2D::IsAwake() const { return _body && _body->IsAwake(); }

void Rigidbody2D::WakeUp() { EnsureBody()->SetAwake(true); }

}  // namespace engine
