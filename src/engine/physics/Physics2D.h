#pragma once
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // none when the ray met nothing
    Vector2 point{};                 // (0, 0) when the ray met nothing
    Vector2 normal{};
    float distance = 0.0f;
    float fraction = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

// Project-wide physics settings and queries against the active scene's world.
//
// Settings kept as the project's defaults (ResetSettings() restores them):
//  - gravity (0, -9.81) m/s^2, downward as on Earth, in world units (metres);
//  - the fixed step length is the core clock's (Time::FixedDeltaTime(), 1/60 s);
//  - 8 velocity and 3 position iterations per step, sleeping on (Box2D's 0.5 s rest before sleep);
//  - ray casts do not report trigger areas: the aiming, look-down and wall rays must pass through
//    the platforms' stop areas and the run-over area, which are triggers;
//  - every layer collides with every layer;
//  - colliders: friction 0.4, bounce 0 (Collider2D's defaults). With no bounce a box dropped onto a
//    box stops at once, with a speed of at most 1e-6 m/s from its first settled step on.
// A scene file's "physics" section sets them:
//   "physics": {"gravity": [0, -9.81], "fixedStep": 0.0166667, "queriesHitTriggers": false,
//               "ignoreLayerCollisions": [["bg", "*"], ["UI", "Default"]]}
// ("*" stands for every layer; the list replaces the previous ignored pairs).
class Physics2D {
public:
    // Every layer but "Ignore Raycast".
    static constexpr unsigned DefaultRaycastLayers = ~(1u << Layers::IgnoreRaycast);
    static constexpr Vector2 DefaultGravity{0.0f, -9.81f};
    static constexpr int VelocityIterations = 8;
    static constexpr int PositionIterations = 3;

    // Restores the defaults above.
    static void ResetSettings();

    static Vector2 Gravity();
    static void SetGravity(Vector2 gravity);
    // Whether ray casts report trigger areas.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    // Whether the colliders of two layers meet.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // The layers that collide with this one.
    static unsigned GetLayerCollisionMask(int layer);

    // Closest hit along the ray; never a collider that contains or touches the start point.
    // The direction need not be normalised; distance is in world units along it (infinity: no limit).
    // A zero-length ray (or a zero direction) reports nothing.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                                unsigned layerMask = DefaultRaycastLayers);
    // Every hit, nearest first, with the same rules.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                unsigned layerMask = DefaultRaycastLayers);
    // The same into a caller's list (cleared first), so a caller that keeps one allocates nothing.
    static void RaycastAll(Vector2 origin, Vector2 direction, float distance, unsigned layerMask,
                           std::vector<RaycastHit2D>& hits);
    // The first collider (in creation order) whose shape contains the point, trigger areas included:
    // the stand-in for a camera ray into a layer of ray-cast targets such as "bg".
    static Collider2D* OverlapPoint(Vector2 point, unsigned layerMask = DefaultRaycastLayers);
    // Every collider whose shape contains the point or lies within radius of it, in creation order.
    // Trigger areas only when ray casts report them; unlike a ray, it finds what the point touches.
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     unsigned layerMask = DefaultRaycastLayers);
};

}  // namespace engine
