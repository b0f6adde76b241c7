/*
 * Registers the line's fields by name and edits its point list, checking each index before it is
 * used, while WorldPositions turns the points into world units on request and leaves the stored
 * ones alone.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/FieldCodecs.h"

namespace engine {

namespace {
Registration<LineRenderer> reg("LineRenderer", [](auto& t) {
    t.Field("Positions", &LineRenderer::Positions)
        .Field("Width", &LineRenderer::Width)
        .Unit("world units")
        .Field("Color", &LineRenderer::Color)
        .Field("OutlineWidth", &LineRenderer::OutlineWidth)
        .Field("OutlineColor", &LineRenderer::OutlineColor)
        .Unit("0..1 per channel")
        .Field("SortingOrder", &LineRenderer::SortingOrder)
        .Unit("draw order")
        .Field("UseWorldSpace", &LineRenderer::UseWorldSpace);
});

// With 3 points, 0 to 2 pass while -1 and 3 throw; an empty line rejects every index.
void CheckIndex(int index, int count) {
    if (index < 0 || index >= count)
        throw ArgumentOutOfRangeError("Line point " + std::to_string(index) + " of " + std::to_string(count));
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) count = 0;
    // New points repeat the last one, so growing a line from 2 to 4 points adds only zero-length
    // segments until SetPosition moves them.
    const Vector3 fill = Positions.empty() ? Vector3{} : Positions.back();
    Positions.resize(static_cast<std::size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    CheckIndex(index, PositionCount());
    Positions[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    CheckIndex(index, PositionCount());
    return Positions[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    // World-space points skip the transform, so moving the object leaves them in place.
    if (UseWorldSpace) return Positions;
    std::vector<Vector3> out;
    out.reserve(Positions.size());
    for (const Vector3& p : Positions) out.push_back(GetTransform().TransformPoint(p));
    return out;
}

}  // namespace engine
