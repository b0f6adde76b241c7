#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Physics2D.h"

class b2World;
class b2Body;
class b2Fixture;
struct b2AABB;

namespace engine {

class Collider2D;
class Rigidbody2D;

// The Box2D world of one scene: scene.Module<PhysicsWorld2D>().
// Each fixed step, after the components' fixed steps: transforms the game moved are put into
// the bodies, pending move-positions are set up, Box2D steps, the bodies are written back into
// the transforms, then contact-begin, trigger-entered and trigger-stays reports go to the
// components of both objects.
class PhysicsWorld2D : public SceneModule {
public:
    explicit PhysicsWorld2D(Scene& scene);
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    void AfterFixedStep(float dt) override;
    void OnObjectRemoved(SceneObject& object) override;
    void BeforeRender() override;
    void AfterRender() override;

    // The step alone, without the reports (they stay queued until DeliverReports).
    void Simulate(float dt);
    void DeliverReports();

    // scene.Module<PhysicsWorld2D>(), remembered for the queries that ask it again and again.
    static PhysicsWorld2D& Of(Scene& scene);

    b2World& World() { return *_world; }
    Scene& GetScene() { return *_scene; }

    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, unsigned layerMask);
    void RaycastAll(Vector2 origin, Vector2 direction, float distance, unsigned layerMask,
                    std::vector<RaycastHit2D>& hits);
    Collider2D* OverlapPoint(Vector2 point, unsigned layerMask);
    void OverlapCircleAll(Vector2 center, float radius, unsigned layerMask, std::vector<Collider2D*>& found);

    // Rigidbody2D and the colliders keep the world in step through these as they are enabled, changed
    // and removed; game code changes those components instead.
    // Takes the body in, without a Box2D body while it needs none.
    void AddBody(Rigidbody2D& body);
    // Its Box2D body, made now if it has none.
    b2Body* CreateBody(Rigidbody2D& body);
    void DestroyBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    // Puts the collider's shape, material and layer into its fixture now.
    void RefreshCollider(Collider2D& collider);
    void UpdateMass(Rigidbody2D& body);
    void BodyTypeChanged(Rigidbody2D& body);
    void BodyTeleported(Rigidbody2D& body);
    void BodyEnabledChanged(Rigidbody2D& body);

    struct Listener;
    struct Filter;

private:
    friend struct Listener;
    struct TriggerPair {
        Collider2D* a;  // lower serial
        Collider2D* b;
        bool operator<(const TriggerPair& o) const;
        bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
    };
    struct BeginReport {
        Collider2D* a;
        Collider2D* b;
        Vector2 point;
        Vector2 normal;  // from a toward b
    };

    void SyncIn();
    void SyncOut(float dt);
    void SyncOutLight(Rigidbody2D& body, float dt);
    void WriteBack(Rigidbody2D& body, Vector2 position, float rotationDeg);
    static bool IsStatic(const Rigidbody2D& body);
    void Attach(Collider2D& collider);
    void Detach(Collider2D& collider);
    Rigidbody2D* FindBodyFor(Collider2D& collider) const;
    void ReattachBelow(SceneObject& object);
    void ApplySettings();
    void CollectTriggerPairs();
    void KinematicOverlaps();
    void Forget(Collider2D& collider);
    static TriggerPair MakePair(Collider2D* x, Collider2D* y);
    void MarkOverlapDirty(Collider2D& c);
    void MarkMoved(Rigidbody2D& body, std::uint64_t step);
    static void SetShapeKey(Collider2D& c, Vector2 localCenter, Vector2 localSize);
    static bool BuiltFromSame(const Collider2D& c);
    static b2AABB NearBox(const Collider2D& c);
    static bool SurelyOverlap(const Collider2D& a, const Collider2D& b);

    Scene* _scene;
    std::unique_ptr<b2World> _world;
    std::unique_ptr<Listener> _listener;
    std::unique_ptr<Filter> _filter;
    std::vector<Rigidbody2D*> _bodies;
    std::vector<Collider2D*> _colliders;
    std::uint64_t _nextSerial = 1;
    std::uint64_t _settingsVersion = 0;
    Vector2 _gravity{};

    std::vector<BeginReport> _begins;
    std::vector<TriggerPair> _triggerNow;   // overlapping trigger pairs after the last step
    std::vector<TriggerPair> _triggerPrev;  // ... and after the step before
    std::vector<TriggerPair> _triggerScratch;
    std::vector<TriggerPair> _enters;
    std::vector<TriggerPair> _stays;
    std::vector<b2Body*> _retyped;  // bodies whose type changed since the last step
    struct OverlapEntry {
        Collider2D* collider;
        b2Fixture* fixture;
        b2Body* body;
    };
    void MarkEntryMoved(const OverlapEntry& e, bool& anyMoved);
    // Trigger areas on kinematic and static bodies, and colliders on kinematic bodies.
    std::vector<OverlapEntry> _entries;
    bool _ownTestNeeded = false;                     // both kinds are there
    bool _overlapDirtyAny = true;                    // some collider may be marked changed since the last test
    std::vector<const OverlapEntry*> _movedEntries;  // entries on enabled bodies that moved in this step
    // What moved since the last test, as it moved, so that the test need not look at every entry:
    // bodies, and the own static bodies of colliders; and the colliders it marked moved last time.
    std::vector<Rigidbody2D*> _movedBodies;
    std::vector<Collider2D*> _movedOwn;
    std::vector<Collider2D*> _markedMoved;
    std::vector<Collider2D*> _remade;  // entries whose own-test box was made again this step
    bool _listsDirty = true;
    std::uint64_t _steps = 0;
    std::vector<TriggerPair> _ownPairs;  // overlaps found by the own test, after the last step
    std::vector<TriggerPair> _ownScratch;
    std::vector<Component*> _recipients;
    bool _delivering = false;
};

}  // namespace engine
