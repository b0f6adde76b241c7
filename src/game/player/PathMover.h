#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/core/AimedPath.h"

namespace engine {
class Rigidbody2D;
}

// Places its object's body at a path parameter t along an aimed path. The Vevevod, the frog and
// the platform probe all use it, so they agree on what a path parameter means.
class PathMover : public engine::Component {
public:
    // The share of the path's length that t = 1 reaches.
    static constexpr float Gap = 0.95f;

    // Makes the body kinematic and moves it to the point at L * t * Gap along the path from start;
    // returns the unit direction of the segment that point lies in. An empty path throws
    // engine::ArgumentOutOfRangeError (the body is kinematic by then).
    engine::Vector2 MoveToT(engine::Vector2 start, const AimedPath& path, float t, bool ignoreCollisions);
    // The sum of the lengths of all segments.
    static float TotalPathDist(const AimedPath& path);

    void AtCreation() override;

private:
    // At once when ignoring collisions, otherwise during the next physics step, colliding on the way.
    void DoMove(engine::Vector2 pos, bool ignoreCollisions);

    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
};
