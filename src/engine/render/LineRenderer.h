#pragma once
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Drawable.h"

namespace engine {

// A polyline through a list of points, drawn as a band of even width. The enabled flag shows or hides it.
class LineRenderer : public Drawable<LineRenderer> {
public:
    std::vector<Vector3> Positions;                // the points, world units (or local ones, see UseWorldSpace)
    float Width = 0.1f;                            // world units across the band
    engine::Color Color = engine::Color::White();  // colour and alpha, 0..1
    float OutlineWidth = 0.0f;                     // world units of outline each side of the band; 0: none
    engine::Color OutlineColor = engine::Color{0.0f, 0.0f, 0.0f, 0.5f};  // the outline's colour and alpha, 0..1
    int SortingOrder = 0;                                                // draw order among world drawables
    bool UseWorldSpace = true;                                           // false: points are relative to the transform
    // Set in code: the first and the last point are drawn where these objects are drawn (an
    // interpolated body between its steps), not where the points were put at the last step.
    Ref<SceneObject> StartFollows;
    Ref<SceneObject> EndFollows;

    int PositionCount() const { return static_cast<int>(Positions.size()); }
    // Grows with copies of the last point (or the origin), or drops points from the end.
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { Positions = points; }
    // The points in world units.
    std::vector<Vector3> WorldPositions() const;
};

}  // namespace engine
