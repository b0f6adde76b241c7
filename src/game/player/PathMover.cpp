/*
 * Turns a path parameter into a point by walking the segments until the wanted distance is used
 * up, then moves the body there and returns the direction at that point.
 */
#include "game/player/PathMover.h"

#include "engine/core/Errors.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"

static engine::Registration<PathMover> reg("PathMover");

void PathMover::AtCreation() { _rigidbody2D = GetComponent<engine::Rigidbody2D>(); }

engine::Vector2 PathMover::MoveToT(engine::Vector2 start, const AimedPath& path, float t, bool ignoreCollisions) {
    _rigidbody2D->SetBodyType(engine::BodyType::Kinematic);
    // For segments of length 6 and 4, t = 1 gives 9.5: the walk passes the first segment and ends
    // 3.5 into the second. A null path counts as length 0 here and is rejected on the next line.
    const float dist = TotalPathDist(path) * t * Gap;
    if (!path || path->empty()) throw engine::ArgumentOutOfRangeError("The aimed path has no segment");
    engine::Vector2 last = path->front();
    engine::Vector2 pos = start;
    float walked = 0.0f;
    for (const engine::Vector2& s : *path) {
        last = s;
        const float length = s.Magnitude();
        // A point exactly at a segment's end belongs to the next segment.
        if (walked + length > dist) break;
        walked += length;
        pos += s;
    }
    // If the loop ran out of segments, last is the final one and any remaining distance extends
    // straight beyond its end.
    pos += last.Normalized() * (dist - walked);
    DoMove(pos, ignoreCollisions);
    return last.Normalized();
}

void PathMover::DoMove(engine::Vector2 pos, bool ignoreCollisions) {
    if (ignoreCollisions)
        _rigidbody2D->SetPosition(pos);
    else
        _rigidbody2D->MovePosition(pos);
}

float PathMover::TotalPathDist(const AimedPath& path) {
    float total = 0.0f;
    if (path)
        for (const engine::Vector2& s : *path) total += s.Magnitude();
    return total;
}
