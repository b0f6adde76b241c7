/*
 * Links a collider to its scene's physics world and answers simple shape questions. GetBounds()
 * reads the live transform, while OverlapPoint() asks the Box2D fixture, which follows a moved
 * transform only once the world has synced it.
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
    const float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
    const float a = t.Rotation() * math::Deg2Rad;
    const float c = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
    // The box enclosing the rotated one: a 2 by 1 box turned 90 degrees gives about 1 by 2. The
    // absolute values keep mirrored scales and all angles positive.
    return {t.TransformPoint(center).XY(), {w * c + h * sn, w * sn + h * c}};
}

bool Collider2D::OverlapPoint(Vector2 point) const { return _fixture && _fixture->TestPoint({point.x, point.y}); }

std::vector<Collider2D*> Collider2D::GetContacts() const { return _contacts; }

}  // namespace engine
