/*
 * Registers the box collider's editable fields and ties its place in the physics world to the
 * component's life: it joins when enabled and leaves when disabled, destroyed or destructed.
 */
#include <box2d/box2d.h>

#include "engine/core/FieldCodecs.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {
const Registration<BoxCollider2D> g_reg("BoxCollider2D", [](auto& t) {
    t.template Field<Vector2>("Size", &BoxCollider2D::Size, BoxCollider2D::SizeRange)
        .Unit("local units")
        .template Field<Vector2>("Offset", &BoxCollider2D::Offset)
        .Unit("local units")
        .template Field<bool>("IsTrigger", &BoxCollider2D::IsTrigger)
        .template Field<float>("Friction", &BoxCollider2D::Friction, BoxCollider2D::FrictionRange)
        .Unit("friction coefficient")
        .template Field<float>("Bounce", &BoxCollider2D::Bounce, BoxCollider2D::BounceRange)
        .Unit("restitution")
        .Repeatable();
});
}  // namespace

// An existing fixture is refreshed in place. Without one, an active collider joins the world, and
// an inactive one is left alone until WhenEnabled.
void BoxCollider2D::Refresh() {
    if (_world && _fixture)
        _world->RefreshCollider(*this);
    else if (IsActiveAndEnabled())
        JoinWorld();
}

void BoxCollider2D::AtCreation() {}

void BoxCollider2D::WhenEnabled() { JoinWorld(); }

void BoxCollider2D::WhenDisabled() { LeaveWorld(); }

void BoxCollider2D::WhenDestroyed() { LeaveWorld(); }

// Leaves here, before the base destructor does, while Size, which _localSize points to, still
// exists.
BoxCollider2D::~BoxCollider2D() { LeaveWorld(); }

}  // namespace engine
