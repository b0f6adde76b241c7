#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld2DShared.h"
#include "engine/physics/ShapeOverlap2D.h"

// Contacts and trigger pairs: solid contacts as Box2D begins and ends them, the trigger pairs
// overlapping after each step, and the own overlap test where Box2D makes no contact.

namespace engine {

using namespace physics_detail;

// ---- Box2D callbacks ----

void PhysicsWorld2D::Listener::BeginContact(b2Contact* contact) {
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

void PhysicsWorld2D::Listener::EndContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    if (auto it = std::find(a->_contacts.begin(), a->_contacts.end(), b); it != a->_contacts.end())
        a->_contacts.erase(it);
    if (auto it = std::find(b->_contacts.begin(), b->_contacts.end(), a); it != b->_contacts.end())
        b->_contacts.erase(it);
}

bool PhysicsWorld2D::Filter::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    return Collides(a->_builtLayer, b->_builtLayer);
}

// ---- trigger pairs ----

bool PhysicsWorld2D::TriggerPair::operator<(const TriggerPair& o) const {
    if (a->_serial != o.a->_serial) return a->_serial < o.a->_serial;
    return b->_serial < o.b->_serial;
}

PhysicsWorld2D::TriggerPair PhysicsWorld2D::MakePair(Collider2D* x, Collider2D* y) {
    return x->_serial < y->_serial ? TriggerPair{x, y} : TriggerPair{y, x};
}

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
    _movedBodies.clear();
    _movedOwn.clear();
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
                ShapesOverlap(*fa->GetShape(), ba->GetTransform(), *fb->GetShape(), bb->GetTransform()))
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
// Up to this many entries, a remade box finds its neighbours by a look at each entry.
constexpr std::size_t ScanLimit = 64;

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

// Two boxes built unturned on unturned bodies whose shapes overlap by well more than the
// roundings of their coordinates along both axes: they overlap for sure, as ShapesOverlap would
// find at more cost (a trigger area staying inside a wall is told at once). Their places come from
// the bodies, not from the fixtures' boxes, which cover the whole sweep of a step.
bool PhysicsWorld2D::SurelyOverlap(const Collider2D& a, const Collider2D& b) {
    const Collider2D::ShapePose& pa = a._builtPose;
    const Collider2D::ShapePose& pb = b._builtPose;
    if (pa.angle != 0.0f || pb.angle != 0.0f) return false;
    const b2Transform& xa = a._fixture->GetBody()->GetTransform();
    const b2Transform& xb = b._fixture->GetBody()->GetTransform();
    if (xa.q.s != 0.0f || xa.q.c != 1.0f || xb.q.s != 0.0f || xb.q.c != 1.0f) return false;
    const float ax = xa.p.x + pa.center.x, ay = xa.p.y + pa.center.y;
    const float bx = xb.p.x + pb.center.x, by = xb.p.y + pb.center.y;
    const float far = std::max({std::fabs(ax), std::fabs(ay), std::fabs(bx), std::fabs(by)}) +
                      std::max({pa.halfExtents.x, pa.halfExtents.y, pb.halfExtents.x, pb.halfExtents.y});
    if (!std::isfinite(far)) return false;
    const float margin = 1e-3f + 1e-5f * far;
    const float acrossX =
        std::min(ax + pa.halfExtents.x, bx + pb.halfExtents.x) - std::max(ax - pa.halfExtents.x, bx - pb.halfExtents.x);
    const float acrossY =
        std::min(ay + pa.halfExtents.y, by + pb.halfExtents.y) - std::max(ay - pa.halfExtents.y, by - pb.halfExtents.y);
    return acrossX > margin && acrossY > margin;
}

inline void PhysicsWorld2D::MarkEntryMoved(const OverlapEntry& e, bool& anyMoved) {
    Collider2D* c = e.collider;
    if (c->_moved) return;
    c->_moved = true;
    _markedMoved.push_back(c);
    anyMoved = true;
    if (e.body->IsEnabled()) _movedEntries.push_back(&e);
}

void PhysicsWorld2D::MarkOverlapDirty(Collider2D& c) {
    c._overlapDirty = true;
    _overlapDirtyAny = true;
}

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
        // Only a collider that is new or changed its part looks for its neighbours again; the
        // others keep theirs (a neighbour that no longer takes part is passed by in the test).
        _listsDirty = false;
        _entries.clear();
        bool triggers = false, kinematic = false;
        for (Collider2D* c : _colliders) {
            b2Body* body = c->_fixture ? c->_fixture->GetBody() : nullptr;
            const bool trig = body && c->_fixture->IsSensor() && body->GetType() != b2_dynamicBody;
            const bool kin = body && body->GetType() == b2_kinematicBody;
            if (trig != c->_trigRole || kin != c->_kinRole) {
                c->_trigRole = trig;
                c->_kinRole = kin;
                MarkOverlapDirty(*c);
                std::erase_if(_ownPairs, [c](const TriggerPair& p) { return p.a == c || p.b == c; });
            }
            if (!trig && !kin) continue;
            triggers = triggers || trig;
            kinematic = kinematic || kin;
            _entries.push_back({c, c->_fixture, body});
        }
        // The entries of one body side by side, so that a body that moved names its own.
        std::stable_sort(_entries.begin(), _entries.end(), [](const OverlapEntry& x, const OverlapEntry& y) {
            return (x.collider->_body ? x.collider->_body->_serial : 0) <
                   (y.collider->_body ? y.collider->_body->_serial : 0);
        });
        for (Rigidbody2D* rb : _bodies) rb->_entryCount = 0;
        for (std::uint32_t i = 0; i < _entries.size(); ++i) {
            Collider2D* c = _entries[i].collider;
            c->_entryIndex = i;
            if (Rigidbody2D* rb = c->_body) {
                if (rb->_entryCount == 0) rb->_entryFirst = i;
                ++rb->_entryCount;
            }
        }
        const bool needed = triggers && kinematic;
        if (needed && !_ownTestNeeded)  // nothing was followed meanwhile
            for (const OverlapEntry& e : _entries) MarkOverlapDirty(*e.collider);
        _ownTestNeeded = needed;
    }
    if (!_ownTestNeeded) {
        _ownPairs.clear();
        return;
    }
    // The entries that moved (or changed) in this step, from what moved: the rest is not looked at.
    bool anyMoved = false;
    _movedEntries.clear();
    for (Collider2D* c : _markedMoved) c->_moved = false;
    _markedMoved.clear();
    if (_overlapDirtyAny)
        for (const OverlapEntry& e : _entries)
            if (e.collider->_overlapDirty) MarkEntryMoved(e, anyMoved);
    for (Rigidbody2D* rb : _movedBodies)
        if (rb->_movedStep == _steps)
            for (std::uint32_t i = rb->_entryFirst; i < rb->_entryFirst + rb->_entryCount; ++i)
                MarkEntryMoved(_entries[i], anyMoved);
    for (Collider2D* c : _movedOwn)
        if (c->_ownMovedStep == _steps && (c->_trigRole || c->_kinRole))
            MarkEntryMoved(_entries[c->_entryIndex], anyMoved);
    if (!anyMoved) {
        _triggerScratch.insert(_triggerScratch.end(), _ownPairs.begin(), _ownPairs.end());
        return;
    }

    // New boxes for those that left theirs (or changed), then their neighbours from the broad phase.
    _remade.clear();
    for (const OverlapEntry* e : _movedEntries) {
        Collider2D* c = e->collider;
        const b2AABB& tight = e->fixture->GetAABB(0);
        // Also remade when it shrank well inside: a neighbour search reaches twice the margin.
        if ((_overlapDirtyAny && c->_overlapDirty) || !Inside(tight, NearBox(*c)) ||
            !Inside(NearBox(*c), Grown(tight, 2.0f * NearMargin))) {
            const b2AABB box = Grown(tight, NearMargin);
            c->_nearMin = {box.lowerBound.x, box.lowerBound.y};
            c->_nearMax = {box.upperBound.x, box.upperBound.y};
            _remade.push_back(c);
        }
    }
    // Its neighbours are the entries of the other part whose boxes meet its own. Among the few
    // entries of a game's scene a look at each costs less than a broad-phase search; with many,
    // the broad phase finds them (a neighbour's fixture lies within two margins of its own box).
    auto meet = [](Collider2D* self, Collider2D* other) {
        const bool pairs = (self->_trigRole && other->_kinRole) || (self->_kinRole && other->_trigRole);
        if (!pairs || !BoxesMeet(NearBox(*self), NearBox(*other))) return;
        self->_near.push_back(other);
        if (std::find(other->_near.begin(), other->_near.end(), self) == other->_near.end())
            other->_near.push_back(self);
    };
    struct Query : b2QueryCallback {
        Collider2D* self = nullptr;
        decltype(meet)* meets = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* other = ColliderOf(f);
            if (other && other != self && f->GetBody() != self->_fixture->GetBody()) (*meets)(self, other);
            return true;
        }
    } query;
    query.meets = &meet;
    for (Collider2D* c : _remade) {
        c->_near.clear();
        if (_entries.size() <= ScanLimit) {
            const b2Body* body = c->_fixture->GetBody();
            for (const OverlapEntry& e : _entries)
                if (e.collider != c && e.body != body) meet(c, e.collider);
        } else {
            query.self = c;
            _world->QueryAABB(&query, Grown(NearBox(*c), 2.0f * NearMargin));
        }
    }
    if (_overlapDirtyAny) {
        for (const OverlapEntry& e : _entries) e.collider->_overlapDirty = false;
        _overlapDirtyAny = false;
    }

    _ownScratch.clear();
    for (const TriggerPair& p : _ownPairs)
        if (!p.a->_moved && !p.b->_moved) _ownScratch.push_back(p);
    for (const OverlapEntry* e : _movedEntries) {
        Collider2D* c = e->collider;
        const b2AABB& box = e->fixture->GetAABB(0);
        for (Collider2D* other : c->_near) {
            if (!((c->_trigRole && other->_kinRole) || (c->_kinRole && other->_trigRole))) continue;
            b2Fixture* f = other->_fixture;
            if (!f || !f->GetBody()->IsEnabled() || !BoxesMeet(box, f->GetAABB(0))) continue;
            if (!Collides(c->_builtLayer, other->_builtLayer)) continue;
            if (SurelyOverlap(*c, *other) || ShapesOverlap(*e->fixture->GetShape(), e->body->GetTransform(),
                                                           *f->GetShape(), f->GetBody()->GetTransform()))
                _ownScratch.push_back(MakePair(c, other));
        }
    }
    std::sort(_ownScratch.begin(), _ownScratch.end());
    _ownScratch.erase(std::unique(_ownScratch.begin(), _ownScratch.end()), _ownScratch.end());
    _ownPairs.swap(_ownScratch);
    _triggerScratch.insert(_triggerScratch.end(), _ownPairs.begin(), _ownPairs.end());
}

}  // namespace engine
