#pragma once
#include "engine/core/Range.h"
#include "engine/math/Vector.h"
#include "engine/platform/Screen.h"
#include "engine/render/Drawable.h"

namespace engine {

// An orthographic camera looking down the z axis at its transform's x, y. It shows the portrait game
// view (Screen::Aspect wide per unit high), letterboxed into the window.
class Camera : public Drawable<Camera> {
public:
    enum class ClearMode { SolidColor, Nothing };

    float OrthographicSize = 5.0f;  // world units: half the view's height
    static constexpr Range OrthographicSizeRange{0.01, 1e5};
    int Depth = 0;                                             // cameras draw in increasing depth
    ClearMode Clear = ClearMode::SolidColor;                   // what fills the view before this camera draws
    engine::Color BackgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // colour of the cleared view
    int CullingMask = -1;                                      // bit per layer: which objects it draws
    int LetterboxMask = 0;  // bit per layer drawn on into the bars around the view (the backdrop); 0: black bars

    // The live camera with the lowest depth (the one that draws first), or null.
    static Camera* Main();

    float Aspect() const { return Screen::Aspect; }
    // World units per viewport: width, height.
    Vector2 ViewSize() const { return {2.0f * OrthographicSize * Aspect(), 2.0f * OrthographicSize}; }

    // Viewport (0, 0) bottom left to (1, 1) top right; z is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // Window points (as input events give them) to world, and back.
    Vector3 ScreenToWorldPoint(Vector2 windowPoint) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
    // World to output pixels of a game view rectangle.
    Vector2 WorldToPixel(Vector3 world, const PixelRect& view) const;
    // Output pixels per world unit in that view.
    float PixelsPerUnit(const PixelRect& view) const { return view.h / (2.0f * OrthographicSize); }

    bool Sees(int layer) const { return (CullingMask >> layer) & 1; }
};

}  // namespace engine
