/*
 * Joins a collider to its scene's physics world and answers questions about it. Bounds come from
 * the transform and the local box, so they need no fixture; point tests and contact normals ask
 * Box2D and find nothing without one.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/SceneObject.h"
#include "engine/math/MathOps.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

Collider2D::~Collider2D() { LeaveWorld(); }

void Collider2D::JoinWorld() { Owner().GetScene().Module<PhysicsWorld2D>().AddCollider(*this); }

void Collider2D::LeaveWorld() {
    if (_world) _world->RemoveCollider(*this);
}

Bounds2D Collider2D::GetBounds() const {
    Vector2 center, size;
    LocalBox(center, size);
    const Transform& t = GetTransform();
    const Vector3 s = t.LossyScale();
    // Absolute values, because a mirrored (negative) scale must still give a positive size.
    const float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
    const float a = t.Rotation() * math::Deg2Rad;
    const float c = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
    // The upright box around the turned one: a 4 by 2 box at 90 degrees gives 2 by 4.
    return {t.TransformPoint(center).XY(), {w * c + h * sn, w * sn + h * c}};
}

bool Collider2D::OverlapPoint(Vector2 point) const { return _fixture && _fixture->TestPoint({point.x, point.y}); }

std::vector<Collider2D*> Collider2D::GetContacts() const { return _contacts; }

std::optional<Vector2> Collider2D::ContactNormal(const Collider2D& other) const {
    if (!_fixture || !other._fixture) return std::nullopt;
    for (b2ContactEdge* e = _fixture->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* k = e->contact;
        // Box2D also lists contacts whose bounding boxes merely overlap.
        if (!k->IsTouching()) continue;
        // The list belongs to the body, which may carry other fixtures, and this one can be either
        // A or B, so both orders are tried.
        const bool forward = k->GetFixtureA() == _fixture && k->GetFixtureB() == other._fixture;
        if (!forward && !(k->GetFixtureA() == other._fixture && k->GetFixtureB() == _fixture)) continue;
        b2WorldManifold m;
        k->GetWorldManifold(&m);  // its normal points from fixture A toward fixture B
        return forward ? Vector2{m.normal.x, m.normal.y} : Vector2{-m.normal.x, -m.normal.y};
    }
    return std::nullopt;
}

}  // namespace engine
