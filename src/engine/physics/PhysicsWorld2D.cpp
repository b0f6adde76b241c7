#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/core/Lifecycle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepProfile.h"
#include "engine/core/Time.h"
#include "engine/math/MathOps.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// A ray meeting a collider this close to its start touches the start point: not reported.
constexpr float TouchDistance = 1e-4f;
// Longest ray: "no limit" is this far, well beyond any scene.
constexpr float MaxRayLength = 1e6f;
// Smallest half extent of a box, so that a collider scaled to nothing keeps a valid shape.
constexpr float MinHalfExtent = 1e-3f;
// A kinematic move-position further than this from its target after the step is put on it.
constexpr float SnapDistance = 1e-4f;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }

// World place of a transform, without the calls for the common root object.
Vector3 WorldPosition(const Transform& t) { return t.Parent() ? t.Position() : t.LocalPosition(); }
float WorldRotation(const Transform& t) { return t.Parent() ? t.Rotation() : t.LocalRotation(); }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

bool Collides(int layerA, int layerB) {
    if (layerA < 0 || layerA >= Layers::Count || layerB < 0 || layerB >= Layers::Count) return true;
    return (PhysicsSettings::Current().collides[layerA] >> layerB) & 1u;
}

bool InMask(unsigned mask, int layer) { return layer >= 0 && layer < Layers::Count && ((mask >> layer) & 1u); }

// The ray as Box2D takes it, or false when it has no length (Box2D aborts on those).
bool MakeRay(Vector2 origin, Vector2 direction, float distance, b2Vec2& p1, b2Vec2& p2, float& length) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y) || std::isnan(distance) || !(distance > 0.0f))
        return false;
    const float dirLength = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (!(dirLength > 0.0f) || !std::isfinite(dirLength)) return false;
    length = std::min(distance, MaxRayLength);
    const b2Vec2 d{direction.x / dirLength, direction.y / dirLength};
    p1 = ToB2(origin);
    p2 = p1 + length * d;
    const b2Vec2 r = p2 - p1;
    return r.LengthSquared() > 0.0f && std::isfinite(r.x) && std::isfinite(r.y);
}

struct RayCallback : b2RayCastCallback {
    unsigned mask = 0;
    bool triggers = false;
    float length = 0.0f;
    b2Vec2 p1{};
    b2Vec2 p2{};
    bool all = false;
    RaycastHit2D best{};
    std::vector<RaycastHit2D>* hits = nullptr;

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(fixture);
        if (!c || !InMask(mask, c->Owner().Layer())) return -1.0f;
        if (fixture->IsSensor() && !triggers) return -1.0f;
        const float distance = fraction * length;
        if (distance <= TouchDistance) return -1.0f;
        RaycastHit2D hit{c, FromB2(point), FromB2(normal), distance, fraction};
        if (all) {
            hits->push_back(hit);
            return 1.0f;
        }
        best = hit;
        return fraction;
    }
};

std::uint64_t g_serial = 0;

}  // namespace

// ---- Box2D callbacks ----

struct PhysicsWorld2D::Listener : b2ContactListener {
    PhysicsWorld2D& world;
    explicit Listener(PhysicsWorld2D& w) : world(w) {}

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) return;  // trigger overlaps are gathered after the step
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b) return;
        a->_contacts.push_back(b);
        b->_contacts.push_back(a);
        b2WorldManifold m;
        contact->GetWorldManifold(&m);
        const int n = contact->GetManifold()->pointCount;
        b2Vec2 p = n > 0 ? m.points[0] : b2Vec2_zero;
        if (n > 1) p = 0.5f * (m.points[0] + m.points[1]);
        world._begins.push_back({a, b, FromB2(p), FromB2(m.normal)});
    }

    void EndContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b) return;
        if (auto it = std::find(a->_contacts.begin(), a->_contacts.end(), b); it != a->_contacts.end())
            a->_contacts.erase(it);
        if (auto it = std::find(b->_contacts.begin(), b->_contacts.end(), a); it != b->_contacts.end())
            b->_contacts.erase(it);
    }
};

struct PhysicsWorld2D::Filter : b2ContactFilter {
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider2D* a = ColliderOf(fa);
        const Collider2D* b = ColliderOf(fb);
        if (!a || !b) return true;
        return Collides(a->_builtLayer, b->_builtLayer);
    }
};

// ---- the world ----

bool PhysicsWorld2D::TriggerPair::operator<(const TriggerPair& o) const {
    if (a->_serial != o.a->_serial) return a->_serial < o.a->_serial;
    return b->_serial < o.b->_serial;
}

PhysicsWorld2D::TriggerPair PhysicsWorld2D::MakePair(Collider2D* x, Collider2D* y) {
    return x->_serial < y->_serial ? TriggerPair{x, y} : TriggerPair{y, x};
}

PhysicsWorld2D::PhysicsWorld2D(Scene& scene)
    : _scene(&scene),
      _world(std::make_unique<b2World>(ToB2(Physics2D::Gravity()))),
      _listener(std::make_unique<Listener>(*this)),
      _filter(std::make_unique<Filter>()) {
    _world->SetContactListener(_listener.get());
    _world->SetContactFilter(_filter.get());
    _world->SetAllowSleeping(true);
    _gravity = Physics2D::Gravity();
    _settingsVersion = PhysicsSettings::Current().version;
    _recipients.reserve(16);  // the components of one object that a report goes to
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Components that outlive the world (moved to another scene) keep no pointer into it.
    _world->SetContactListener(nullptr);
    for (Rigidbody2D* rb : _bodies) {
        rb->_body = nullptr;
        rb->_world = nullptr;
    }
    for (Collider2D* c : _colliders) {
        c->_fixture = nullptr;
        c->_ownBody = nullptr;
        c->_body = nullptr;
        c->_world = nullptr;
        c->_contacts.clear();
    }
    _world.reset();
}

void PhysicsWorld2D::AfterFixedStep(float dt) {
    Simulate(dt);
    DeliverReports();
}

void PhysicsWorld2D::OnObjectRemoved(SceneObject& object) {
    for (auto& c : object.Components()) {
        if (auto* rb = detail::CastComponent<Rigidbody2D>(c.get()); rb && rb->_world == this) DestroyBody(*rb);
        if (auto* col = detail::CastComponent<Collider2D>(c.get()); col && col->_world == this) RemoveCollider(*col);
    }
}

void PhysicsWorld2D::ApplySettings() {
    const auto& s = PhysicsSettings::Current();
    if (s.version == _settingsVersion) return;
    _settingsVersion = s.version;
    if (s.gravity.x != _gravity.x || s.gravity.y != _gravity.y) {
        _gravity = s.gravity;
        _world->SetGravity(ToB2(_gravity));
        for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    }
    for (Collider2D* c : _colliders)
        if (c->_fixture) c->_fixture->Refilter();
}

void PhysicsWorld2D::Simulate(float dt) {
    // Reports not delivered by now are dropped, so that none outlives its step.
    _begins.clear();
    _enters.clear();
    _stays.clear();
    ++_steps;
    ApplySettings();
    SyncIn();
    for (Rigidbody2D* rb : _bodies) {
        if (!rb->Interpolate || !rb->_body) continue;
        rb->_stepStart = FromB2(rb->_body->GetPosition());
        rb->_hasStepStart = true;
    }
    if (dt > 0.0f) {
        for (Rigidbody2D* rb : _bodies) {
            if (!rb->_hasMoveTarget) continue;
            b2Body* b = rb->_body;
            if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) {
                rb->_hasMoveTarget = false;
                continue;
            }
            rb->_velocityBeforeMove = FromB2(b->GetLinearVelocity());
            rb->_angularBeforeMove = b->GetAngularVelocity();
            b->SetLinearVelocity((1.0f / dt) * (ToB2(rb->_moveTarget) - b->GetPosition()));
            b->SetAwake(true);
        }
        const double profiled = StepProfile::on ? StepProfile::Now() : 0.0;
        _world->Step(dt, Physics2D::VelocityIterations, Physics2D::PositionIterations);
        if (StepProfile::on) StepProfile::box2dSeconds += StepProfile::Now() - profiled;
    }
    SyncOut(dt);
    CollectTriggerPairs();
}

void PhysicsWorld2D::SyncIn() {
    for (Rigidbody2D* rb : _bodies) {
        b2Body* b = rb->_body;
        if (!b || !b->IsEnabled()) continue;
        const Transform& t = rb->Owner().GetTransform();
        const Vector3 p = WorldPosition(t);
        const float r = WorldRotation(t);
        if (p.x != rb->_syncPos.x || p.y != rb->_syncPos.y || r != rb->_syncRot) {
            b->SetTransform({p.x, p.y}, r * math::Deg2Rad);
            if (b->GetType() != b2_staticBody) b->SetAwake(true);
            rb->_syncPos = p;
            rb->_syncRot = r;
            rb->_movedStep = _steps;
        }
    }
    for (Collider2D* c : _colliders) {
        if (!c->_fixture) {
            if (c->IsActiveAndEnabled()) Attach(*c);
            continue;
        }
        if (c->_ownBody) {
            const Transform& t = c->Owner().GetTransform();
            const Vector3 p = WorldPosition(t);
            const float r = WorldRotation(t);
            if (p.x != c->_ownSyncPos.x || p.y != c->_ownSyncPos.y || r != c->_ownSyncRot) {
                c->_ownBody->SetTransform({p.x, p.y}, r * math::Deg2Rad);
                c->_ownSyncPos = p;
                c->_ownSyncRot = r;
                c->_ownMovedStep = _steps;
                for (b2ContactEdge* e = c->_ownBody->GetContactList(); e; e = e->next) e->other->SetAwake(true);
            }
        }
        if (!BuiltFromSame(*c)) RefreshCollider(*c);
    }
}

void PhysicsWorld2D::SyncOut(float /*dt*/) {
    for (Rigidbody2D* rb : _bodies) {
        b2Body* b = rb->_body;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        if (!b->IsAwake() && !rb->_hasMoveTarget) continue;  // asleep all step: where it was synced
        if (rb->_hasMoveTarget) {
            rb->_hasMoveTarget = false;
            if (b->GetType() == b2_kinematicBody) {
                // On the target (Box2D lands within rounding of it, unless its speed limit of
                // b2_maxTranslation per step held the body back), and still again afterwards.
                const b2Vec2 target = ToB2(rb->_moveTarget);
                if ((b->GetPosition() - target).LengthSquared() > SnapDistance * SnapDistance)
                    b->SetTransform(target, b->GetAngle());
                b->SetLinearVelocity(b2Vec2_zero);
            } else {
                b->SetLinearVelocity(ToB2(rb->_velocityBeforeMove));
            }
        }
        Transform& t = rb->Owner().GetTransform();
        const b2Vec2 pos = b->GetPosition();
        const float rot = b->GetAngle() * math::Rad2Deg;
        if (pos.x != rb->_syncPos.x || pos.y != rb->_syncPos.y || rot != rb->_syncRot) {
            if (t.Parent()) {
                t.SetPosition({pos.x, pos.y, t.Position().z});
                t.SetRotation(rot);
            } else {
                t.SetLocalPosition({pos.x, pos.y, t.LocalPosition().z});
                t.SetLocalRotation(rot);
            }
            rb->_syncPos = WorldPosition(t);
            rb->_syncRot = WorldRotation(t);
            rb->_movedStep = _steps;
        }
    }
}

void PhysicsWorld2D::BeforeRender() {
    const float step = Time::FixedDeltaTime();
    if (step <= 0.0f) return;
    // How far the clock is into the next fixed step.
    const float alpha = math::Clamp01(static_cast<float>(Time::Current().fixedAccumulator / step));
    for (Rigidbody2D* rb : _bodies) {
        b2Body* b = rb->_body;
        if (!rb->Interpolate || !rb->_hasStepStart || !b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        Transform& t = rb->Owner().GetTransform();
        const Vector3 p = WorldPosition(t);
        if (p.x != rb->_syncPos.x || p.y != rb->_syncPos.y) continue;  // the game moved it since the step
        const Vector2 now{p.x, p.y};
        const Vector2 shown = rb->_stepStart + (now - rb->_stepStart) * alpha;
        rb->_drawnPos = t.LocalPosition();  // put back exactly after drawing
        t.SetPosition({shown.x, shown.y, p.z});
        rb->_drawnBetween = true;
    }
}

void PhysicsWorld2D::AfterRender() {
    for (Rigidbody2D* rb : _bodies) {
        if (!rb->_drawnBetween) continue;
        rb->_drawnBetween = false;
        rb->Owner().GetTransform().SetLocalPosition(rb->_drawnPos);
    }
}

// ---- bodies ----

b2Body* PhysicsWorld2D::CreateBody(Rigidbody2D& rb) {
    if (rb._body) return rb._body;
    const Transform& t = rb.GetTransform();
    const Vector3 p = t.Position();
    b2BodyDef def;
    def.type = ToB2(rb.Type);
    def.position = {p.x, p.y};
    def.angle = t.Rotation() * math::Deg2Rad;
    def.gravityScale = rb.GravityScale;
    def.fixedRotation = rb.FreezeRotation;
    def.enabled = rb.IsActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb._body = _world->CreateBody(&def);
    rb._world = this;
    rb._syncPos = p;
    rb._syncRot = t.Rotation();
    if (rb._serial == 0) rb._serial = ++g_serial;
    _bodies.push_back(&rb);
    ReattachBelow(rb.Owner());
    UpdateMass(rb);
    return rb._body;
}

void PhysicsWorld2D::DestroyBody(Rigidbody2D& rb) {
    if (rb._world != this) return;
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
    // Colliders that stay find the next body up, or become static.
    for (Collider2D* c : moved) {
        bool going = false;
        for (const Transform* t = &c->GetTransform(); t; t = t->Parent())
            if (t->Owner().IsDestroyPending()) going = true;
        if (!going && c->IsActiveAndEnabled()) Attach(*c);
    }
}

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
    out.mass = rb.Mass > 0.0f ? rb.Mass : 1.0f;
    out.center = area > 0.0f ? (1.0f / area) * center : b2Vec2_zero;
    out.I = area > 0.0f ? inertia * (out.mass / area) : 0.0f;
    b->SetMassData(&out);
}

void PhysicsWorld2D::BodyTypeChanged(Rigidbody2D& rb) {
    UpdateMass(rb);
    _listsDirty = true;
    for (Collider2D* c : _colliders)
        if (c->_body == &rb) c->_overlapDirty = true;
    if (rb._body && std::find(_retyped.begin(), _retyped.end(), rb._body) == _retyped.end())
        _retyped.push_back(rb._body);
}

void PhysicsWorld2D::BodyTeleported(Rigidbody2D& rb) { rb._movedStep = _steps + 1; }

void PhysicsWorld2D::BodyEnabledChanged(Rigidbody2D& rb) {
    for (Collider2D* c : _colliders)
        if (c->_body == &rb) c->_overlapDirty = true;
}

// ---- colliders ----

Rigidbody2D* PhysicsWorld2D::FindBodyFor(Collider2D& c) const {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        if (auto* rb = t->Owner().GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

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
    half = {std::max(std::fabs(localSize.x * ls.x) * 0.5f, MinHalfExtent),
            std::max(std::fabs(localSize.y * ls.y) * 0.5f, MinHalfExtent)};
    angleDeg = angle;
}
}  // namespace

// Whether the shape's inputs are as when it was built, read without walking the hierarchy for a
// collider on its body's object or on a direct child of that object at the root.
bool PhysicsWorld2D::ShapeKeySame(const Collider2D& c, Vector2 lc, Vector2 ls) {
    if (!c._keyValid) return false;
    const Transform& t = c.Owner().GetTransform();
    const Vector3 s = t.LocalScale();
    if (lc.x != c._keyCenter.x || lc.y != c._keyCenter.y || ls.x != c._keySize.x || ls.y != c._keySize.y ||
        s.x != c._keyScale.x || s.y != c._keyScale.y)
        return false;
    const Transform* parent = t.Parent();
    if (!parent) return true;
    const Vector3 p = t.LocalPosition();
    const Vector3 ps = parent->LocalScale();
    return p.x == c._keyPlace.x && p.y == c._keyPlace.y && t.LocalRotation() == c._keyPlace.z &&
           ps.x == c._keyParentScale.x && ps.y == c._keyParentScale.y;
}

void PhysicsWorld2D::SetShapeKey(Collider2D& c, Vector2 lc, Vector2 ls) {
    const Transform& t = c.GetTransform();
    const Transform* parent = t.Parent();
    const SceneObject* bodyObject = c._body ? &c._body->Owner() : &c.Owner();
    // Keyed: on the body's object at the root, or a child of the body's object at the root.
    c._keyValid = parent ? (!parent->Parent() && &parent->Owner() == bodyObject) : bodyObject == &c.Owner();
    c._keyCenter = lc;
    c._keySize = ls;
    c._keyScale = t.LocalScale().XY();
    constexpr float none = std::numeric_limits<float>::quiet_NaN();  // never equal: a new parent rebuilds
    c._keyPlace =
        parent ? Vector3{t.LocalPosition().x, t.LocalPosition().y, t.LocalRotation()} : Vector3{none, none, none};
    c._keyParentScale = parent ? parent->LocalScale().XY() : Vector2{none, none};
    c._keyStamp = t.ShapeStamp();
    c._keyParentStamp = parent ? parent->ShapeStamp() : 0;
}

// True when nothing its fixture was built from can have changed: its own fields and layer, and
// (by the shape stamps of its transform and its parent's) its scale and place under its body.
bool PhysicsWorld2D::BuiltFromSame(const Collider2D& c) {
    if (!c._keyValid || c.IsTrigger != c._builtTrigger || c.Friction != c._builtFriction || c.Bounce != c._builtBounce)
        return false;
    const SceneObject& o = c.Owner();
    const Transform& t = o.GetTransform();
    if (o.Layer() != c._builtLayer || t.ShapeStamp() != c._keyStamp) return false;
    if (const Transform* parent = t.Parent(); parent && parent->ShapeStamp() != c._keyParentStamp) return false;
    Vector2 lc, ls;
    c.LocalBox(lc, ls);
    return lc == c._keyCenter && ls == c._keySize;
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
    c._builtPose = pose;
    SetShapeKey(c, lc, ls);
    c._builtLayer = c.Owner().Layer();
    c._builtTrigger = c.IsTrigger;
    c._builtFriction = c.Friction;
    c._builtBounce = c.Bounce;
    c._fixture = body->CreateFixture(&fd);
    c._overlapDirty = true;
    _listsDirty = true;
    if (rb) UpdateMass(*rb);
}

void PhysicsWorld2D::Forget(Collider2D& c) {
    for (auto& r : _begins)
        if (r.a == &c || r.b == &c) r.a = r.b = nullptr;
    for (auto* list : {&_enters, &_stays})
        for (auto& p : *list)
            if (p.a == &c || p.b == &c) p.a = p.b = nullptr;
    if (!_delivering) {
        std::erase_if(_begins, [](const BeginReport& r) { return !r.a; });
        std::erase_if(_enters, [](const TriggerPair& p) { return !p.a; });
        std::erase_if(_stays, [](const TriggerPair& p) { return !p.a; });
    }
    std::erase_if(_triggerNow, [&](const TriggerPair& p) { return p.a == &c || p.b == &c; });
    std::erase_if(_ownPairs, [&](const TriggerPair& p) { return p.a == &c || p.b == &c; });
    _listsDirty = true;
}

void PhysicsWorld2D::Detach(Collider2D& c) {
    if (c._fixture) {
        b2Body* body = c._fixture->GetBody();
        body->DestroyFixture(c._fixture);  // ends its contacts through the listener
        c._fixture = nullptr;
        if (c._body) UpdateMass(*c._body);
    }
    if (c._ownBody) _world->DestroyBody(c._ownBody);
    c._ownBody = nullptr;
    c._body = nullptr;
    for (Collider2D* other : c._contacts) std::erase(other->_contacts, &c);
    c._contacts.clear();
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
    Collider2D::ShapePose pose = c._builtPose;
    if (!ShapeKeySame(c, lc, ls)) {
        float angleDeg = 0.0f;
        ComputePose(c, lc, ls, c._body ? c._body->Owner() : c.Owner(), pose.center, pose.halfExtents, angleDeg);
        pose.angle = angleDeg * math::Deg2Rad;
        SetShapeKey(c, lc, ls);
    } else {
        // Stamped again but unchanged (a scale set to what it was): the next steps skip it.
        c._keyStamp = c.GetTransform().ShapeStamp();
        c._keyParentStamp = c.GetTransform().Parent() ? c.GetTransform().Parent()->ShapeStamp() : 0;
    }
    if (!(pose == c._builtPose)) {
        c._builtPose = pose;
        c._overlapDirty = true;
        static_cast<b2PolygonShape*>(f->GetShape())
            ->SetAsBox(pose.halfExtents.x, pose.halfExtents.y, ToB2(pose.center), pose.angle);
        if (c._body) UpdateMass(*c._body);
        // Same place: refreshes the broad-phase box of the changed shape.
        if (body->IsEnabled()) body->SetTransform(body->GetPosition(), body->GetAngle());
        body->SetAwake(true);
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    }
    if (c.Friction != c._builtFriction || c.Bounce != c._builtBounce) {
        c._builtFriction = c.Friction;
        c._builtBounce = c.Bounce;
        f->SetFriction(c.Friction);
        f->SetRestitution(c.Bounce);
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
            if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) {
                e->contact->ResetFriction();
                e->contact->ResetRestitution();
            }
    }
    if (c.Owner().Layer() != c._builtLayer) {
        c._builtLayer = c.Owner().Layer();
        c._overlapDirty = true;
        f->Refilter();
    }
}

// ---- trigger reports ----

void PhysicsWorld2D::CollectTriggerPairs() {
    _triggerScratch.clear();
    for (b2Contact* k = _world->GetContactList(); k; k = k->GetNext()) {
        if (!k->IsTouching()) continue;
        b2Fixture* fa = k->GetFixtureA();
        b2Fixture* fb = k->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) continue;
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (a && b) _triggerScratch.push_back(MakePair(a, b));
    }
    KinematicOverlaps();
    // A body that changed its type lost its Box2D contacts, and gets new ones only a step later:
    // its overlaps that go on are no leaving and entering again.
    if (!_retyped.empty()) {
        for (const TriggerPair& p : _triggerNow) {
            b2Fixture* fa = p.a->_fixture;
            b2Fixture* fb = p.b->_fixture;
            if (!fa || !fb) continue;
            b2Body* ba = fa->GetBody();
            b2Body* bb = fb->GetBody();
            const bool retyped = std::find(_retyped.begin(), _retyped.end(), ba) != _retyped.end() ||
                                 std::find(_retyped.begin(), _retyped.end(), bb) != _retyped.end();
            if (retyped && ba->IsEnabled() && bb->IsEnabled() &&
                b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, ba->GetTransform(), bb->GetTransform()))
                _triggerScratch.push_back(p);
        }
        _retyped.clear();
    }
    std::sort(_triggerScratch.begin(), _triggerScratch.end());
    _triggerScratch.erase(std::unique(_triggerScratch.begin(), _triggerScratch.end()), _triggerScratch.end());
    std::set_difference(_triggerScratch.begin(), _triggerScratch.end(), _triggerNow.begin(), _triggerNow.end(),
                        std::back_inserter(_enters));
    std::set_intersection(_triggerScratch.begin(), _triggerScratch.end(), _triggerNow.begin(), _triggerNow.end(),
                          std::back_inserter(_stays));
    _triggerNow.swap(_triggerScratch);
}

namespace {
// How far an own-test box reaches beyond its fixture's box, so that a body moving a little keeps
// its neighbours without asking the broad phase again (world units).
constexpr float NearMargin = 0.5f;

bool BoxesMeet(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x && a.lowerBound.y <= b.upperBound.y &&
           b.lowerBound.y <= a.upperBound.y;
}
b2AABB Grown(const b2AABB& a, float by) { return {a.lowerBound - b2Vec2(by, by), a.upperBound + b2Vec2(by, by)}; }
bool Inside(const b2AABB& inner, const b2AABB& outer) {
    return inner.lowerBound.x >= outer.lowerBound.x && inner.lowerBound.y >= outer.lowerBound.y &&
           inner.upperBound.x <= outer.upperBound.x && inner.upperBound.y <= outer.upperBound.y;
}
}  // namespace

b2AABB PhysicsWorld2D::NearBox(const Collider2D& c) {
    return {{c._nearMin.x, c._nearMin.y}, {c._nearMax.x, c._nearMax.y}};
}

// Box2D makes no contact between two bodies of which none is dynamic, trigger areas included;
// a gliding (kinematic) frog must still be seen entering and staying in trigger areas. The own
// test pairs trigger areas on kinematic and static bodies with colliders on kinematic bodies:
// each of them keeps a box a margin larger than its fixture's and the list of the others whose
// boxes meet it, found through Box2D's broad phase (QueryAABB) when its box is made again, which
// happens only once the fixture leaves it. Each step only the pairs with a side that moved (or
// changed) are tested again, and only against those neighbours.
void PhysicsWorld2D::KinematicOverlaps() {
    if (_listsDirty) {
        _listsDirty = false;
        _entries.clear();
        bool triggers = false, kinematic = false;
        for (Collider2D* c : _colliders) {
            c->_near.clear();
            c->_trigRole = c->_kinRole = false;
            if (!c->_fixture) continue;
            b2Body* body = c->_fixture->GetBody();
            c->_trigRole = c->_fixture->IsSensor() && body->GetType() != b2_dynamicBody;
            c->_kinRole = body->GetType() == b2_kinematicBody;
            if (!c->_trigRole && !c->_kinRole) continue;
            triggers = triggers || c->_trigRole;
            kinematic = kinematic || c->_kinRole;
            _entries.push_back({c, c->_fixture, body, c->_body ? &c->_body->_movedStep : &c->_ownMovedStep});
            c->_overlapDirty = true;
        }
        _ownTestNeeded = triggers && kinematic;
    }
    if (!_ownTestNeeded) {
        _ownPairs.clear();
        return;
    }
    bool anyMoved = false;
    for (const OverlapEntry& e : _entries) {
        Collider2D* c = e.collider;
        c->_moved = c->_overlapDirty || *e.movedStep == _steps;
        anyMoved = anyMoved || c->_moved;
    }
    if (!anyMoved) {
        _triggerScratch.insert(_triggerScratch.end(), _ownPairs.begin(), _ownPairs.end());
        return;
    }

    // New boxes for those that left theirs (or changed), then their neighbours from the broad phase.
    _remade.clear();
    for (const OverlapEntry& e : _entries) {
        Collider2D* c = e.collider;
        if (!c->_moved || !e.body->IsEnabled()) continue;
        const b2AABB& tight = e.fixture->GetAABB(0);
        // Also remade when it shrank well inside: a neighbour search reaches twice the margin.
        if (c->_overlapDirty || !Inside(tight, NearBox(*c)) || !Inside(NearBox(*c), Grown(tight, 2.0f * NearMargin))) {
            const b2AABB box = Grown(tight, NearMargin);
            c->_nearMin = {box.lowerBound.x, box.lowerBound.y};
            c->_nearMax = {box.upperBound.x, box.upperBound.y};
            _remade.push_back(c);
        }
    }
    struct Query : b2QueryCallback {
        Collider2D* self = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* other = ColliderOf(f);
            if (!other || other == self || f->GetBody() == self->_fixture->GetBody()) return true;
            const bool pairs = (self->_trigRole && other->_kinRole) || (self->_kinRole && other->_trigRole);
            if (!pairs || !BoxesMeet(NearBox(*self), NearBox(*other))) return true;
            self->_near.push_back(other);
            if (std::find(other->_near.begin(), other->_near.end(), self) == other->_near.end())
                other->_near.push_back(self);
            return true;
        }
    } query;
    for (Collider2D* c : _remade) {
        c->_near.clear();
        query.self = c;
        // A neighbour's fixture lies within two margins of its own box.
        _world->QueryAABB(&query, Grown(NearBox(*c), 2.0f * NearMargin));
    }
    for (const OverlapEntry& e : _entries) e.collider->_overlapDirty = false;

    _ownScratch.clear();
    for (const TriggerPair& p : _ownPairs)
        if (!p.a->_moved && !p.b->_moved) _ownScratch.push_back(p);
    for (const OverlapEntry& e : _entries) {
        Collider2D* c = e.collider;
        if (!c->_moved || !e.body->IsEnabled()) continue;
        const b2AABB& box = e.fixture->GetAABB(0);
        for (Collider2D* other : c->_near) {
            b2Fixture* f = other->_fixture;
            if (!f || !f->GetBody()->IsEnabled() || !BoxesMeet(box, f->GetAABB(0))) continue;
            if (!Collides(c->_builtLayer, other->_builtLayer)) continue;
            if (b2TestOverlap(e.fixture->GetShape(), 0, f->GetShape(), 0, e.body->GetTransform(),
                              f->GetBody()->GetTransform()))
                _ownScratch.push_back(MakePair(c, other));
        }
    }
    std::sort(_ownScratch.begin(), _ownScratch.end());
    _ownScratch.erase(std::unique(_ownScratch.begin(), _ownScratch.end()), _ownScratch.end());
    _ownPairs.swap(_ownScratch);
    _triggerScratch.insert(_triggerScratch.end(), _ownPairs.begin(), _ownPairs.end());
}

// ---- reports ----

namespace {
template <class F>
void ToObject(SceneObject& o, std::vector<Component*>& scratch, F&& report) {
    scratch.clear();
    for (auto& c : o.Components()) scratch.push_back(c.get());
    for (Component* c : scratch)
        if (Lifecycle::Live(*c)) Lifecycle::Guard([&] { report(*c); });
}
}  // namespace

void PhysicsWorld2D::DeliverReports() {
    if (_begins.empty() && _enters.empty() && _stays.empty()) return;
    _delivering = true;
    std::vector<Component*>& scratch = _recipients;
    for (std::size_t i = 0; i < _begins.size(); ++i) {
        if (!_begins[i].a) continue;
        const BeginReport r = _begins[i];
        const Contact2D ab{r.a, r.b, r.point, r.normal};
        ToObject(r.a->Owner(), scratch, [&](Component& c) { c.WhenContactBegins(ab); });
        if (!_begins[i].a) continue;  // one of them left the world meanwhile
        const Contact2D ba{r.b, r.a, r.point, -r.normal};
        ToObject(r.b->Owner(), scratch, [&](Component& c) { c.WhenContactBegins(ba); });
    }
    auto deliverPairs = [&](std::vector<TriggerPair>& pairs, bool entered) {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            if (!pairs[i].a) continue;
            Collider2D* a = pairs[i].a;
            Collider2D* b = pairs[i].b;
            ToObject(a->Owner(), scratch, [&](Component& c) {
                if (entered)
                    c.WhenTriggerEntered(*b);
                else
                    c.WhileTriggerStays(*b);
            });
            if (!pairs[i].a) continue;
            ToObject(b->Owner(), scratch, [&](Component& c) {
                if (entered)
                    c.WhenTriggerEntered(*a);
                else
                    c.WhileTriggerStays(*a);
            });
        }
    };
    deliverPairs(_enters, true);
    deliverPairs(_stays, false);
    _delivering = false;
    _begins.clear();
    _enters.clear();
    _stays.clear();
}

// ---- queries ----

RaycastHit2D PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance, unsigned layerMask) {
    RayCallback cb;
    if (!MakeRay(origin, direction, distance, cb.p1, cb.p2, cb.length)) return {};
    cb.mask = layerMask;
    cb.triggers = Physics2D::QueriesHitTriggers();
    _world->RayCast(&cb, cb.p1, cb.p2);
    return cb.best;
}

void PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, unsigned layerMask,
                                std::vector<RaycastHit2D>& hits) {
    RayCallback cb;
    if (!MakeRay(origin, direction, distance, cb.p1, cb.p2, cb.length)) return;
    cb.mask = layerMask;
    cb.triggers = Physics2D::QueriesHitTriggers();
    cb.all = true;
    const std::size_t first = hits.size();
    cb.hits = &hits;
    _world->RayCast(&cb, cb.p1, cb.p2);
    // Box2D reports them in tree order.
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
              [](const RaycastHit2D& x, const RaycastHit2D& y) {
        if (x.fraction != y.fraction) return x.fraction < y.fraction;
        return x.collider->_serial < y.collider->_serial;
    });
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vector2 point, unsigned layerMask) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
    struct Query : b2QueryCallback {
        b2Vec2 p;
        unsigned mask;
        Collider2D* best = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (!c || !InMask(mask, c->Owner().Layer()) || !f->TestPoint(p)) return true;
            if (!best || c->_serial < best->_serial) best = c;
            return true;
        }
    } q;
    q.p = ToB2(point);
    q.mask = layerMask;
    b2AABB box;
    box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
    _world->QueryAABB(&q, box);
    return q.best;
}

void PhysicsWorld2D::OverlapCircleAll(Vector2 center, float radius, unsigned layerMask,
                                      std::vector<Collider2D*>& found) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !(radius >= 0.0f)) return;
    struct Query : b2QueryCallback {
        b2Vec2 c;
        float r;
        unsigned mask;
        bool triggers;
        std::vector<Collider2D*>* found;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* col = ColliderOf(f);
            if (!col || !InMask(mask, col->Owner().Layer()) || (f->IsSensor() && !triggers)) return true;
            // Distance from the centre to the shape itself, without Box2D's skin.
            b2CircleShape point;
            point.m_radius = 0.0f;
            b2DistanceInput in;
            in.proxyA.Set(&point, 0);
            in.proxyB.Set(f->GetShape(), 0);
            in.transformA.Set(c, 0.0f);
            in.transformB = f->GetBody()->GetTransform();
            in.useRadii = false;
            b2SimplexCache cache;
            cache.count = 0;
            b2DistanceOutput out;
            b2Distance(&out, &cache, &in);
            if (out.distance <= r || f->TestPoint(c)) found->push_back(col);
            return true;
        }
    } q;
    q.c = ToB2(center);
    q.r = radius;
    q.mask = layerMask;
    q.triggers = Physics2D::QueriesHitTriggers();
    const std::size_t first = found.size();
    q.found = &found;
    b2AABB box;
    box.lowerBound = q.c - b2Vec2(radius + 1e-4f, radius + 1e-4f);
    box.upperBound = q.c + b2Vec2(radius + 1e-4f, radius + 1e-4f);
    _world->QueryAABB(&q, box);
    std::sort(found.begin() + static_cast<std::ptrdiff_t>(first), found.end(),
              [](const Collider2D* x, const Collider2D* y) { return x->_serial < y->_serial; });
}

}  // namespace engine
