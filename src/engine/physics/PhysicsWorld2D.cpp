#include "engine/physics/PhysicsWorld2D.h"

#include <cstring>

#include <box2d/box2d.h>

#include "engine/core/SceneObject.h"
#include "engine/core/StepProfile.h"
#include "engine/core/Time.h"
#include "engine/math/MathOps.h"
#include "engine/physics/PhysicsWorld2DShared.h"

// The world and its step: the transforms the game moved go into the bodies, Box2D steps, the
// bodies come back into the transforms, and between steps they are drawn in between.

namespace engine {

using namespace physics_detail;

namespace {
// A kinematic move-position further than this from its target after the step is put on it.
constexpr float SnapDistance = 1e-4f;

PhysicsWorld2D* g_lastAsked = nullptr;  // by Of(); a world forgets itself when it goes
}  // namespace

PhysicsWorld2D& PhysicsWorld2D::Of(Scene& scene) {
    // A world lives as long as its scene, so while it lives no other scene can have that address.
    if (!g_lastAsked || g_lastAsked->_scene != &scene) g_lastAsked = &scene.Module<PhysicsWorld2D>();
    return *g_lastAsked;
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
    if (g_lastAsked == this) g_lastAsked = nullptr;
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
    // Where interpolated bodies start the step from, and the velocities of the move-positions
    // (neither moves a body, so one pass does both).
    for (Rigidbody2D* rb : _bodies) {
        if (rb->Interpolate) {
            rb->_stepStart = rb->Position();
            rb->_hasStepStart = true;
        }
        if (dt <= 0.0f || !rb->_hasMoveTarget) continue;
        if (!rb->_bodyEnabled || IsStatic(*rb)) {
            rb->_hasMoveTarget = false;
            continue;
        }
        if (b2Body* b = rb->_body) {
            rb->_velocityBeforeMove = FromB2(b->GetLinearVelocity());
            rb->_angularBeforeMove = b->GetAngularVelocity();
            b->SetLinearVelocity((1.0f / dt) * (ToB2(rb->_moveTarget) - b->GetPosition()));
            b->SetAwake(true);
        } else {
            LightBody2D& l = rb->_light;
            rb->_velocityBeforeMove = l.velocity;
            rb->_angularBeforeMove = l.angularVelocity;
            l.SetVelocity(FromB2((1.0f / dt) * (ToB2(rb->_moveTarget) - ToB2(l.position))));
            l.SetAwake(true);
        }
    }
    if (dt > 0.0f) {
        const double profiled = StepProfile::on ? StepProfile::Now() : 0.0;
        _world->Step(dt, Physics2D::VelocityIterations, Physics2D::PositionIterations);
        if (StepProfile::on) StepProfile::box2dSeconds += StepProfile::Now() - profiled;
    }
    SyncOut(dt);
    CollectTriggerPairs();
}

namespace {
// Same bits: any change (even to -0) counts, so that the refresh, not this test, decides whether
// the shape changes.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// True when nothing its fixture was built from can have changed: its own fields and layer, the
// places of the transforms between it and its body, and the scales of those and all above.
// (Here, beside the step that asks it of every collider each step, so that it is inlined there.)
inline bool PhysicsWorld2D::BuiltFromSame(const Collider2D& c) {
    Vector2 lc, ls;
    c.LocalBox(lc, ls);
    if (c.IsTrigger != c._builtTrigger || !SameBits(c.Friction, c._builtFriction) ||
        !SameBits(c.Bounce, c._builtBounce) || !SameBits(lc, c._keyCenter) || !SameBits(ls, c._keySize))
        return false;
    const SceneObject& o = c.Owner();
    if (o.Layer() != c._builtLayer) return false;
    const std::uint64_t built = c._keyStamp;
    const SceneObject* bodyObject = c._body ? &c._body->Owner() : &o;
    const Transform* t = &o.GetTransform();
    for (; t && &t->Owner() != bodyObject; t = t->Parent())
        if (t->ScaleStamp() > built || t->PlaceStamp() > built) return false;
    for (; t; t = t->Parent())
        if (t->ScaleStamp() > built) return false;
    return true;
}

// Every writer of a synced place writes the transform's own, so a transform whose chain is
// unchanged since the last agreement needs no look at its place.
void PhysicsWorld2D::SyncIn() {
    const std::uint64_t now = Transform::StampNow();
    for (Rigidbody2D* rb : _bodies) {
        if (!rb->_bodyEnabled) continue;
        const Transform& t = rb->Owner().GetTransform();
        if (t.ChainSince(rb->_syncStamp)) continue;
        rb->_syncStamp = now;
        const Vector3 p = WorldPosition(t);
        const float r = WorldRotation(t);
        if (p.x != rb->_syncPos.x || p.y != rb->_syncPos.y || r != rb->_syncRot) {
            if (b2Body* b = rb->_body) {
                b->SetTransform({p.x, p.y}, r * math::Deg2Rad);
                if (b->GetType() != b2_staticBody) b->SetAwake(true);
            } else {
                rb->_light.position = {p.x, p.y};
                rb->_light.angle = r * math::Deg2Rad;
                rb->_light.SetAwake(true);
            }
            rb->_syncPos = p;
            rb->_syncRot = r;
            MarkMoved(*rb, _steps);
        }
    }
    for (Collider2D* c : _colliders) {
        if (!c->_fixture) {
            if (c->IsActiveAndEnabled()) Attach(*c);
            continue;
        }
        if (c->_ownBody && !c->Owner().GetTransform().ChainSince(c->_ownSyncStamp)) {
            c->_ownSyncStamp = now;
            const Transform& t = c->Owner().GetTransform();
            const Vector3 p = WorldPosition(t);
            const float r = WorldRotation(t);
            if (p.x != c->_ownSyncPos.x || p.y != c->_ownSyncPos.y || r != c->_ownSyncRot) {
                c->_ownBody->SetTransform({p.x, p.y}, r * math::Deg2Rad);
                c->_ownSyncPos = p;
                c->_ownSyncRot = r;
                if (c->_ownMovedStep != _steps) _movedOwn.push_back(c);
                c->_ownMovedStep = _steps;
                for (b2ContactEdge* e = c->_ownBody->GetContactList(); e; e = e->next) e->other->SetAwake(true);
            }
        }
        if (!BuiltFromSame(*c)) RefreshCollider(*c);
    }
}

void PhysicsWorld2D::SyncOut(float dt) {
    for (Rigidbody2D* rb : _bodies) {
        if (!rb->_bodyEnabled || IsStatic(*rb)) continue;
        b2Body* b = rb->_body;
        if (!b) {
            SyncOutLight(*rb, dt);
            continue;
        }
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
        WriteBack(*rb, FromB2(b->GetPosition()), b->GetAngle() * math::Rad2Deg);
    }
}

// A light body's step is taken here, after Box2D's: it meets nothing, so the order is free.
void PhysicsWorld2D::SyncOutLight(Rigidbody2D& rb, float dt) {
    LightBody2D& l = rb._light;
    if (dt > 0.0f) l.Step(dt);
    if (!l.awake && !rb._hasMoveTarget) return;
    if (rb._hasMoveTarget) {
        rb._hasMoveTarget = false;
        const b2Vec2 target = ToB2(rb._moveTarget);
        if ((ToB2(l.position) - target).LengthSquared() > SnapDistance * SnapDistance) l.position = rb._moveTarget;
        l.SetVelocity({});
    }
    WriteBack(rb, l.position, l.angle * math::Rad2Deg);
}

void PhysicsWorld2D::WriteBack(Rigidbody2D& rb, Vector2 pos, float rot) {
    if (pos.x == rb._syncPos.x && pos.y == rb._syncPos.y && rot == rb._syncRot) return;
    Transform& t = rb.Owner().GetTransform();
    if (t.Parent()) {
        t.SetPosition({pos.x, pos.y, t.Position().z});
        t.SetRotation(rot);
    } else {
        t.SetLocalPosition({pos.x, pos.y, t.LocalPosition().z});
        // A body that does not turn keeps its rotation's sine and cosine (the same bits: nothing changes).
        const float was = t.LocalRotation();
        if (std::memcmp(&was, &rot, sizeof rot) != 0) t.SetLocalRotation(rot);
    }
    rb._syncPos = WorldPosition(t);
    rb._syncRot = WorldRotation(t);
    rb._syncStamp = Transform::StampNow();
    MarkMoved(rb, _steps);
}

bool PhysicsWorld2D::IsStatic(const Rigidbody2D& rb) {
    return rb._body ? rb._body->GetType() == b2_staticBody : rb._light.isStatic;
}

void PhysicsWorld2D::BeforeRender() {
    const float step = Time::FixedDeltaTime();
    if (step <= 0.0f) return;
    // How far the clock is into the next fixed step.
    const float alpha = math::Clamp01(static_cast<float>(Time::Current().fixedAccumulator / step));
    for (Rigidbody2D* rb : _bodies) {
        if (!rb->Interpolate || !rb->_hasStepStart || !rb->_bodyEnabled || IsStatic(*rb)) continue;
        Transform& t = rb->Owner().GetTransform();
        const Vector3 p = WorldPosition(t);
        if (p.x != rb->_syncPos.x || p.y != rb->_syncPos.y) continue;  // the game moved it since the step
        const Vector2 now{p.x, p.y};
        const Vector2 shown = rb->_stepStart + (now - rb->_stepStart) * alpha;
        const bool synced = t.ChainSince(rb->_syncStamp);
        rb->_drawnPos = t.LocalPosition();  // put back exactly after drawing
        t.SetPosition({shown.x, shown.y, p.z});
        rb->_drawnStamp = synced ? Transform::StampNow() : 0;
        rb->_drawnBetween = true;
    }
}

void PhysicsWorld2D::AfterRender() {
    for (Rigidbody2D* rb : _bodies) {
        if (!rb->_drawnBetween) continue;
        rb->_drawnBetween = false;
        Transform& t = rb->Owner().GetTransform();
        const bool untouched = rb->_drawnStamp && t.ChainSince(rb->_drawnStamp);
        t.SetLocalPosition(rb->_drawnPos);
        // Back on the same bits as at the last sync, with nothing else moved while it was drawn.
        if (untouched) rb->_syncStamp = Transform::StampNow();
    }
}

}  // namespace engine
