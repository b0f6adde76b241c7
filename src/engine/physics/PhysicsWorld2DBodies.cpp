/*
 * Keeps the Box2D bodies and fixtures matched to the Rigidbody2D and Collider2D components. A
 * collider attaches to the nearest body at or above its object, or else to a static body of its
 * own. Bodies that are not dynamic start as a plain record in _light, and the first collider to
 * attach makes CreateBody turn that record into a b2Body. Moving a collider between bodies is
 * Detach followed by Attach, while RefreshCollider edits the live fixture where it can. Box2D must
 * not be inside its step when bodies or fixtures are made or destroyed here.
 */
#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/SceneObject.h"
#include "engine/math/MathOps.h"
#include "engine/physics/PhysicsWorld2DShared.h"

// Bodies and colliders: the Box2D body of a Rigidbody2D, the fixture of each collider on the body
// above it (or on a static body of its own), and the fixture kept as its collider's fields and
// transform change.

namespace engine {

using namespace physics_detail;

namespace {
// Smallest half extent of a box, so that a collider scaled to nothing keeps a valid shape.
constexpr float MinHalfExtent = 1e-3f;

// One count for bodies and colliders across all worlds. It is incremented before use, so 0 means
// "no serial yet", and a component that is removed and added again keeps its first serial.
std::uint64_t g_serial = 0;
}  // namespace

// ---- bodies ----

void PhysicsWorld2D::AddBody(Rigidbody2D& rb) {
    if (rb._body || rb._world == this) return;
    if (rb.Type == BodyType::Dynamic) {
        CreateBody(rb);
        return;
    }
    const Transform& t = rb.GetTransform();
    const Vector3 p = t.Position();
    rb._light = {};
    rb._light.position = p.XY();
    rb._light.angle = t.Rotation() * math::Deg2Rad;
    rb._light.isStatic = rb.Type == BodyType::Static;
    rb._light.awake = !rb._light.isStatic;  // as Box2D makes them
    rb._light.gravityScale = rb.GravityScale;
    rb._bodyEnabled = rb.IsActiveAndEnabled();
    // Must be set before ReattachBelow: CreateBody takes _world == this as the sign of a light
    // body already listed in _bodies, and would otherwise list it twice.
    rb._world = this;
    rb._syncPos = p;
    rb._syncRot = t.Rotation();
    if (rb._serial == 0) rb._serial = ++g_serial;
    _bodies.push_back(&rb);
    ReattachBelow(rb.Owner());  // colliders already below it make it a Box2D body
}

// Two ways in: a light body already in this world hands over its current motion, and a body new to
// this world is placed from its transform and listed. The second also serves Attach when it meets
// a Rigidbody2D that has not been added yet.
b2Body* PhysicsWorld2D::CreateBody(Rigidbody2D& rb) {
    if (rb._body) return rb._body;
    b2BodyDef def;
    def.fixedRotation = rb.FreezeRotation;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    if (rb._world == this) {
        // A light body becomes a Box2D one where it is, as it moves.
        const LightBody2D& l = rb._light;
        def.type = l.isStatic ? b2_staticBody : b2_kinematicBody;
        def.position = ToB2(l.position);
        def.angle = l.angle;
        def.linearVelocity = ToB2(l.velocity);
        def.angularVelocity = l.angularVelocity;
        def.awake = l.awake;
        def.gravityScale = l.gravityScale;
        def.enabled = rb._bodyEnabled;
        rb._body = _world->CreateBody(&def);
    } else {
        const Transform& t = rb.GetTransform();
        const Vector3 p = t.Position();
        def.type = ToB2(rb.Type);
        def.position = {p.x, p.y};
        def.angle = t.Rotation() * math::Deg2Rad;
        def.gravityScale = rb.GravityScale;
        def.enabled = rb.IsActiveAndEnabled();
        rb._body = _world->CreateBody(&def);
        rb._bodyEnabled = def.enabled;
        rb._world = this;
        rb._syncPos = p;
        rb._syncRot = t.Rotation();
        if (rb._serial == 0) rb._serial = ++g_serial;
        _bodies.push_back(&rb);
    }
    // Needs _body set: the Attach calls it leads to would otherwise come back to CreateBody for
    // the same body.
    ReattachBelow(rb.Owner());
    UpdateMass(rb);
    return rb._body;
}

void PhysicsWorld2D::DestroyBody(Rigidbody2D& rb) {
    if (rb._world != this) return;
    // Detach clears _body, so the colliders are collected here to be found again below. They are
    // detached while the b2Body still exists, because destroying it frees its fixtures and would
    // leave _fixture dangling.
    std::vector<Collider2D*> moved;
    for (Collider2D* c : _colliders)
        if (c->_body == &rb) {
            Detach(*c);
            moved.push_back(c);
        }
    if (rb._body) {
        std::erase(_retyped, rb._body);
        _world->DestroyBody(rb._body);
    }
    rb._body = nullptr;
    rb._world = nullptr;
    rb._hasMoveTarget = false;
    std::erase(_bodies, &rb);
    std::erase(_movedBodies, &rb);
    // Colliders that stay find the next body up, or become static.
    for (Collider2D* c : moved)
        if (!c->Owner().DestroyPendingInHierarchy() && c->IsActiveAndEnabled()) Attach(*c);
}

// Spreads rb.Mass evenly over the solid shapes. With density 1 each shape's mass is its area, and
// its inertia is about the body's origin, as SetMassData expects. Two 1x1 boxes at (0, 0) and (2,
// 0) with Mass 3 give area 2, centre (1, 0) and inertia 1/6 + 4 1/6 = 4.33, scaled by 3/2 to 6.5.
void PhysicsWorld2D::UpdateMass(Rigidbody2D& rb) {
    b2Body* b = rb._body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    float area = 0.0f, inertia = 0.0f;
    b2Vec2 center{0.0f, 0.0f};
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
        center += md.mass * md.center;
        inertia += md.I;
    }
    b2MassData out;
    // A mass of zero or less counts as 1. With no solid shape the centre is the body's origin and
    // the inertia 0, so torque does not turn the body.
    out.mass = rb.Mass > 0.0f ? rb.Mass : 1.0f;
    out.center = area > 0.0f ? (1.0f / area) * center : b2Vec2_zero;
    out.I = area > 0.0f ? inertia * (out.mass / area) : 0.0f;
    b->SetMassData(&out);
}

void PhysicsWorld2D::BodyTypeChanged(Rigidbody2D& rb) {
    UpdateMass(rb);
    // Which colliders belong in _entries depends on the type of their body, so the lists have to
    // be built again.
    _listsDirty = true;
    for (Collider2D* c : _colliders)
        if (c->_body == &rb) MarkOverlapDirty(*c);
    if (rb._body && std::find(_retyped.begin(), _retyped.end(), rb._body) == _retyped.end())
        _retyped.push_back(rb._body);
}

// Simulate raises _steps before it syncs, so a teleport between steps belongs to the coming one:
// after step 41 it is marked as 42, the number SyncIn will use too.
void PhysicsWorld2D::BodyTeleported(Rigidbody2D& rb) { MarkMoved(rb, _steps + 1); }

void PhysicsWorld2D::BodyEnabledChanged(Rigidbody2D& rb) {
    for (Collider2D* c : _colliders)
        if (c->_body == &rb) MarkOverlapDirty(*c);
}

// ---- colliders ----

Rigidbody2D* PhysicsWorld2D::FindBodyFor(Collider2D& c) const {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        if (auto* rb = t->Owner().GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

// Moves attached colliders under the object whose nearest body is no longer the one they are on.
// Those with a nearer body in between stay put, and those without a fixture are left to SyncIn.
// Detach and Attach do not change _colliders, so the loop over it stays valid.
void PhysicsWorld2D::ReattachBelow(SceneObject& object) {
    for (Collider2D* c : _colliders) {
        if (!c->_fixture) continue;
        bool below = false;
        for (const Transform* t = &c->GetTransform(); t && !below; t = t->Parent()) below = &t->Owner() == &object;
        if (below && FindBodyFor(*c) != c->_body) {
            Detach(*c);
            Attach(*c);
        }
    }
}

void PhysicsWorld2D::AddCollider(Collider2D& c) {
    if (c._world == this) {
        if (!c._fixture) Attach(c);
        return;
    }
    c._world = this;
    if (c._serial == 0) c._serial = ++g_serial;
    c._near.reserve(8);  // its neighbours for the own overlap test, found in later steps
    // Listed even if Attach then makes no fixture; SyncIn tries again each step while the collider
    // is active.
    _colliders.push_back(&c);
    Attach(c);
}

void PhysicsWorld2D::RemoveCollider(Collider2D& c) {
    if (c._world != this) return;
    Detach(c);
    std::erase(_colliders, &c);
    c._world = nullptr;
}

namespace {
// The collider's box in its body's frame, from the local transforms between them (stable while
// the body moves, so it is compared exactly to see whether the shape must change).
void ComputePose(const Collider2D& c, Vector2 localCenter, Vector2 localSize, const SceneObject& bodyObject,
                 Vector2& center, Vector2& half, float& angleDeg) {
    // Each level scales, rotates and then shifts the centre, stopping below the body, whose own
    // position and rotation the b2Body carries. Only the body's scale is left to apply at the end.
    // A 1x1 box on a child at (1, 0) with scale 0.5, under a body of scale 2, gets centre (2, 0)
    // and half extents 0.5.
    Vector2 p = localCenter;
    float angle = 0.0f;
    const Transform* t = &c.GetTransform();
    const Vector3 ls = t->LossyScale();
    Vector3 bs = ls;
    if (&c.Owner() != &bodyObject) {
        for (; t && &t->Owner() != &bodyObject; t = t->Parent()) {
            const Vector3 s = t->LocalScale();
            p = {p.x * s.x, p.y * s.y};
            if (t->LocalRotation() != 0.0f) p = math::Rotate(p, t->LocalRotation());
            p += t->LocalPosition().XY();
            angle += t->LocalRotation();
        }
        bs = bodyObject.GetTransform().LossyScale();
    }
    center = {p.x * bs.x, p.y * bs.y};
    // A mirrored (negative) scale still gives positive half extents.
    half = {std::max(std::fabs(localSize.x * ls.x) * 0.5f, MinHalfExtent),
            std::max(std::fabs(localSize.y * ls.y) * 0.5f, MinHalfExtent)};
    angleDeg = angle;
}
}  // namespace

// Records what BuiltFromSame compares: the local box, and the stamp after which a change to a
// transform in the chain counts as new.
void PhysicsWorld2D::SetShapeKey(Collider2D& c, Vector2 lc, Vector2 ls) {
    c._keyCenter = lc;
    c._keySize = ls;
    c._keyStamp = Transform::StampNow();
}

void PhysicsWorld2D::Attach(Collider2D& c) {
    if (c._fixture) return;
    Rigidbody2D* rb = FindBodyFor(c);
    b2Body* body = nullptr;
    if (rb) {
        if (rb->_world && rb->_world != this) return;  // a body of another scene
        body = rb->_body ? rb->_body : CreateBody(*rb);
        if (c._fixture) return;  // attached while the body was made
        c._body = rb;
    } else {
        const Transform& t = c.GetTransform();
        const Vector3 p = t.Position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = {p.x, p.y};
        def.angle = t.Rotation() * math::Deg2Rad;
        body = _world->CreateBody(&def);
        c._ownBody = body;
        c._ownSyncPos = p;
        c._ownSyncRot = t.Rotation();
    }
    Vector2 lc, ls;
    c.LocalBox(lc, ls);
    Collider2D::ShapePose pose;
    float angleDeg = 0.0f;
    ComputePose(c, lc, ls, rb ? rb->Owner() : c.Owner(), pose.center, pose.halfExtents, angleDeg);
    pose.angle = angleDeg * math::Deg2Rad;
    b2PolygonShape shape;
    shape.SetAsBox(pose.halfExtents.x, pose.halfExtents.y, ToB2(pose.center), pose.angle);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.friction = c.Friction;
    fd.restitution = c.Bounce;
    fd.isSensor = c.IsTrigger;
    fd.density = 0.0f;  // the body's mass is set as a whole
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // The pose and the _built fields must describe exactly what goes into the fixture, since later
    // steps refresh it only where they differ.
    c._builtPose = pose;
    SetShapeKey(c, lc, ls);
    c._builtLayer = c.Owner().Layer();
    c._builtTrigger = c.IsTrigger;
    c._builtFriction = c.Friction;
    c._builtBounce = c.Bounce;
    // Box2D clones the shape, so the local one may go out of scope.
    c._fixture = body->CreateFixture(&fd);
    MarkOverlapDirty(c);
    _listsDirty = true;
    // A fixture of density 0 leaves the body's mass data as it was, so its area has to be counted
    // in here.
    if (rb) UpdateMass(*rb);
}

// Drops the collider from the queued reports, the overlap pairs and its neighbours' lists, all of
// which hold bare pointers.
void PhysicsWorld2D::Forget(Collider2D& c) {
    for (auto& r : _begins)
        if (r.a == &c || r.b == &c) r.a = r.b = nullptr;
    for (auto* list : {&_enters, &_stays})
        for (auto& p : *list)
            if (p.a == &c || p.b == &c) p.a = p.b = nullptr;
    // During delivery the blanked reports keep their places, as erasing would shift elements under
    // a loop over them. Simulate clears the lists at its next start.
    if (!_delivering) {
        std::erase_if(_begins, [](const BeginReport& r) { return !r.a; });
        std::erase_if(_enters, [](const TriggerPair& p) { return !p.a; });
        std::erase_if(_stays, [](const TriggerPair& p) { return !p.a; });
    }
    std::erase_if(_triggerNow, [&](const TriggerPair& p) { return p.a == &c || p.b == &c; });
    std::erase_if(_ownPairs, [&](const TriggerPair& p) { return p.a == &c || p.b == &c; });
    for (Collider2D* other : _colliders) std::erase(other->_near, &c);
    c._near.clear();
    c._trigRole = c._kinRole = false;  // found again when it comes back
    c._moved = false;
    std::erase(_movedOwn, &c);
    std::erase(_markedMoved, &c);
    _listsDirty = true;
}

void PhysicsWorld2D::Detach(Collider2D& c) {
    if (c._fixture) {
        b2Body* body = c._fixture->GetBody();
        body->DestroyFixture(c._fixture);  // ends its contacts through the listener
        c._fixture = nullptr;
        // Destroying a fixture makes Box2D recompute the mass from the densities, which are 0
        // here, so rb.Mass must be put back. This needs _body, which is cleared only afterwards.
        if (c._body) UpdateMass(*c._body);
    }
    if (c._ownBody) _world->DestroyBody(c._ownBody);
    c._ownBody = nullptr;
    c._body = nullptr;
    for (Collider2D* other : c._contacts) std::erase(other->_contacts, &c);
    c._contacts.clear();
    // Last, so that nothing recorded about the collider while its fixture was being destroyed
    // remains.
    Forget(c);
}

void PhysicsWorld2D::RefreshCollider(Collider2D& c) {
    if (!c._fixture) {
        if (c.IsActiveAndEnabled()) Attach(c);
        return;
    }
    if (c.IsTrigger != c._builtTrigger) {
        // A new fixture, so that contacts end and begin as the new kind.
        Detach(c);
        Attach(c);
        return;
    }
    b2Fixture* f = c._fixture;
    b2Body* body = f->GetBody();
    Vector2 lc, ls;
    c.LocalBox(lc, ls);
    // Also when only stamped again (a scale set to what it was): the next steps skip it.
    Collider2D::ShapePose pose;
    float angleDeg = 0.0f;
    ComputePose(c, lc, ls, c._body ? c._body->Owner() : c.Owner(), pose.center, pose.halfExtents, angleDeg);
    pose.angle = angleDeg * math::Deg2Rad;
    SetShapeKey(c, lc, ls);
    if (!(pose == c._builtPose)) {
        c._builtPose = pose;
        MarkOverlapDirty(c);
        // Reshaped in place, so the fixture and its contacts survive.
        static_cast<b2PolygonShape*>(f->GetShape())
            ->SetAsBox(pose.halfExtents.x, pose.halfExtents.y, ToB2(pose.center), pose.angle);
        if (c._body) UpdateMass(*c._body);
        // Same place: refreshes the broad-phase box of the changed shape.
        if (body->IsEnabled()) body->SetTransform(body->GetPosition(), body->GetAngle());
        body->SetAwake(true);
        // A sleeping neighbour would not notice the new shape: a box resting on a platform that
        // shrank would hang in the air.
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    }
    if (c.Friction != c._builtFriction || c.Bounce != c._builtBounce) {
        c._builtFriction = c.Friction;
        c._builtBounce = c.Bounce;
        f->SetFriction(c.Friction);
        f->SetRestitution(c.Bounce);
        // A contact stores the friction and bounce mixed when it began, so touching pairs would
        // keep the old values. With Box2D's usual mixing, 0.4 against 0.9 gives sqrt(0.36) = 0.6.
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
            if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) {
                e->contact->ResetFriction();
                e->contact->ResetRestitution();
            }
    }
    if (c.Owner().Layer() != c._builtLayer) {
        c._builtLayer = c.Owner().Layer();
        MarkOverlapDirty(c);
        // Has Box2D ask the contact filter again about this fixture's pairs, including those
        // already in contact.
        f->Refilter();
    }
}

}  // namespace engine
