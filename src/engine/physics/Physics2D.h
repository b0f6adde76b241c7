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
class Physics2D {
public:
    // Every layer but "Ignore Raycast".
    static constexpr unsigned DefaultRaycastLayers = ~(1u << Layers::IgnoreRaycast);

    static Vector2 Gravity();
    static void SetGravity(Vector2 gravity);
    // Whether ray casts report trigger areas.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    // Whether the colliders of two layers meet.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    // Closest hit along the ray; never a collider that contains or touches the start point.
    // A zero-length ray (or a zero direction) reports nothing.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                                unsigned layerMask = DefaultRaycastLayers);
    // Every hit, nearest first, with the same rules.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                unsigned layerMask = DefaultRaycastLayers);
    // The first collider whose shape contains the point.
    static Collider2D* OverlapPoint(Vector2 point, unsigned layerMask = DefaultRaycastLayers);
};

}  // namespace engine
