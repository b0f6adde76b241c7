/*
 * Hands the contact and trigger reports gathered for a step to the components on both sides, and
 * answers ray, point and circle queries through Box2D's callbacks. Delivery goes through _begins,
 * _enters and _stays in that order and empties them only at the end, so an entry whose a becomes
 * null on the way is passed by. The queries turn away unusable numbers before Box2D sees them and
 * let a callback filter the fixtures. Box2D's tree order never decides the outcome by itself: hits
 * are ranked by fraction, overlaps by _serial.
 */
#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/core/Lifecycle.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld2DShared.h"

// What the world tells: contact and trigger reports to the components after a step, and the
// queries (ray casts, point and circle overlaps) that components ask between steps.

namespace engine {

using namespace physics_detail;

namespace {
// A ray meeting a collider this close to its start touches the start point: not reported.
constexpr float TouchDistance = 1e-4f;
// Longest ray: "no limit" is this far, well beyond any scene.
constexpr float MaxRayLength = 1e6f;

// The range test must come before the shift, as shifting by a negative or too large amount is
// undefined. A layer out of range is in no mask. Mask 5 (binary 101) accepts layers 0 and 2.
bool InMask(unsigned mask, int layer) { return layer >= 0 && layer < Layers::Count && ((mask >> layer) & 1u); }

// The ray as Box2D takes it, or false when it has no length (Box2D aborts on those).
bool MakeRay(Vector2 origin, Vector2 direction, float distance, b2Vec2& p1, b2Vec2& p2, float& length) {
    // An infinite distance passes here and is cut to MaxRayLength below; only NaN, zero and
    // negative distances are refused.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y) || std::isnan(distance) || !(distance > 0.0f))
        return false;
    // Squaring can overflow to infinity or underflow to zero even for finite, non-zero input; the
    // next line refuses both, so the division gives a usable unit vector.
    const float dirLength = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (!(dirLength > 0.0f) || !std::isfinite(dirLength)) return false;
    length = std::min(distance, MaxRayLength);
    const b2Vec2 d{direction.x / dirLength, direction.y / dirLength};
    p1 = ToB2(origin);
    p2 = p1 + length * d;
    // Measured again from the rounded end points, because a short ray far out can vanish: at x =
    // 1e8 floats lie 8 apart, so adding a length of 1 gives p2 equal to p1.
    const b2Vec2 r = p2 - p1;
    return r.LengthSquared() > 0.0f && std::isfinite(r.x) && std::isfinite(r.y);
}

// The value returned from ReportFixture steers Box2D: -1 passes the fixture by, 1 goes on with the
// whole ray, and a fraction cuts the ray there.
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
        // The fraction is of the whole ray from p1 to p2, also after a cut, so 0.25 on a ray of
        // length 8 is 2 world units.
        const float distance = fraction * length;
        if (distance <= TouchDistance) return -1.0f;
        RaycastHit2D hit{c, FromB2(point), FromB2(normal), distance, fraction};
        if (all) {
            hits->push_back(hit);
            return 1.0f;
        }
        // Since the ray is cut at each accepted hit, a later one is no farther and may simply
        // overwrite it: after 0.6, a hit at 0.3 replaces it and one at 0.8 is not taken.
        best = hit;
        return fraction;
    }
};

}  // namespace

// ---- reports ----

namespace {
// Copied first, so that a report that adds or removes components goes to those there before it;
// components whose class has no such step are passed by.
template <bool (*Has)(const Component&), class F>
void ToObject(SceneObject& o, std::vector<Component*>& scratch, const char* step, F&& report) {
    scratch.clear();
    for (auto& c : o.Components())
        if (Has(*c)) scratch.push_back(c.get());
    // Live is asked right before each call, not while copying, since an earlier report in this
    // loop may have ended a later component.
    for (Component* c : scratch)
        if (Lifecycle::Live(*c)) Lifecycle::Guard(*c, step, [&] { report(*c); });
}
}  // namespace

void PhysicsWorld2D::DeliverReports() {
    if (_begins.empty() && _enters.empty() && _stays.empty()) return;
    _delivering = true;
    std::vector<Component*>& scratch = _recipients;
    for (std::size_t i = 0; i < _begins.size(); ++i) {
        if (!_begins[i].a) continue;
        // A copy, so that the second report still has its point and normal whatever the first
        // one's components did to the entry.
        const BeginReport r = _begins[i];
        const Contact2D ab{r.a, r.b, r.point, r.normal};
        ToObject<Lifecycle::HasContactBegins>(r.a->Owner(), scratch, "WhenContactBegins",
                                              [&](Component& c) { c.WhenContactBegins(ab); });
        if (!_begins[i].a) continue;  // one of them left the world meanwhile
        // Each side gets its own collider first and the normal turned to suit: (0, 1) for a
        // becomes (0, -1) for b.
        const Contact2D ba{r.b, r.a, r.point, -r.normal};
        ToObject<Lifecycle::HasContactBegins>(r.b->Owner(), scratch, "WhenContactBegins",
                                              [&](Component& c) { c.WhenContactBegins(ba); });
    }
    // Entered is a template parameter so that the predicate can be a template argument of
    // ToObject; it can't be deduced, hence the explicit operator() calls below.
    auto deliverPairs = [&]<bool Entered>(std::vector<TriggerPair>& pairs) {
        constexpr auto Has = Entered ? Lifecycle::HasTriggerEntered : Lifecycle::HasTriggerStays;
        const char* step = Entered ? "WhenTriggerEntered" : "WhileTriggerStays";
        auto report = [](Component& c, Collider2D& other) {
            if constexpr (Entered)
                c.WhenTriggerEntered(other);
            else
                c.WhileTriggerStays(other);
        };
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            if (!pairs[i].a) continue;
            Collider2D* a = pairs[i].a;
            Collider2D* b = pairs[i].b;
            ToObject<Has>(a->Owner(), scratch, step, [&](Component& c) { report(c, *b); });
            if (!pairs[i].a) continue;
            ToObject<Has>(b->Owner(), scratch, step, [&](Component& c) { report(c, *a); });
        }
    };
    deliverPairs.template operator()<true>(_enters);
    deliverPairs.template operator()<false>(_stays);
    _delivering = false;
    _begins.clear();
    _enters.clear();
    _stays.clear();
}

// ---- queries ----

RaycastHit2D PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance, unsigned layerMask) {
    RayCallback cb;
    // A refused ray looks to the caller just like a miss: a default RaycastHit2D.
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
    // The caller's earlier hits stay in front, untouched; only those from this index on are
    // sorted.
    const std::size_t first = hits.size();
    cb.hits = &hits;
    _world->RayCast(&cb, cb.p1, cb.p2);
    // Box2D reports them in tree order.
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
              [](const RaycastHit2D& x, const RaycastHit2D& y) {
        if (x.fraction != y.fraction) return x.fraction < y.fraction;
        // Equal fractions fall back to _serial, so the order is the same whatever the tree looks
        // like.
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
            // Among several colliders over the point the lowest _serial wins, which is why the
            // callback returns true even after a find: a later fixture may still beat it.
            if (!best || c->_serial < best->_serial) best = c;
            return true;
        }
    } q;
    q.p = ToB2(point);
    q.mask = layerMask;
    b2AABB box;
    // The small box only gathers candidates; TestPoint decides.
    box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
    _world->QueryAABB(&q, box);
    return q.best;
}

void PhysicsWorld2D::OverlapCircleAll(Vector2 center, float radius, unsigned layerMask,
                                      std::vector<Collider2D*>& found) {
    // Written as a negation so that a NaN radius is refused too; zero is allowed.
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
            // b2Distance reads the cache on entry, so the count must be zero to start afresh.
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
    // The box holds the circle with a little slack for rounding. Its corners let in too much,
    // which the distance test drops: with radius 1, a corner point offset by (0.9, 0.9) is about
    // 1.27 away.
    box.lowerBound = q.c - b2Vec2(radius + 1e-4f, radius + 1e-4f);
    box.upperBound = q.c + b2Vec2(radius + 1e-4f, radius + 1e-4f);
    _world->QueryAABB(&q, box);
    std::sort(found.begin() + static_cast<std::ptrdiff_t>(first), found.end(),
              [](const Collider2D* x, const Collider2D* y) { return x->_serial < y->_serial; });
}

}  // namespace engine
