#pragma once
#include <vector>

#include "engine/math/Vector.h"
#include "engine/platform/Screen.h"

namespace engine {

class Canvas;
class Graphic;
class SceneObject;

// One drawn UI element of the current frame, with its box in canvas units (origin at the canvas
// centre, y up) and what its UI groups make of it.
struct UiElement {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;
    Vector2 min;                // canvas units: bottom left corner of its box
    Vector2 size;               // canvas units
    Vector2 scale{1.0f, 1.0f};  // product of the local scales down to it
    Vector2 unscaledSize;       // canvas units: its box's size were every scale down to it 1
    float alpha = 1.0f;         // product of the UI groups' alphas above it (its own included)
    bool blocks = true;         // every UI group above lets it catch touches
    int area = 0;               // RectTransform::Fit it was measured against (itself or above): its clip

    bool Contains(Vector2 canvasPoint) const {
        return canvasPoint.x >= min.x && canvasPoint.y >= min.y && canvasPoint.x <= min.x + size.x &&
               canvasPoint.y <= min.y + size.y;
    }
};

// Where the UI elements are: every live graphic under every live canvas, in draw order (canvases by
// sorting order, then depth first through the tree, a parent before its children).
class UiLayout {
public:
    static std::vector<UiElement> Build();
    // The same into out (cleared first), reusing its memory.
    static void Build(std::vector<UiElement>& out);

    // Canvas units to output pixels of the game view, and back.
    static Vector2 CanvasToPixel(Vector2 canvasPoint, const PixelRect& view);
    static Vector2 PixelToCanvas(Vector2 pixel, const PixelRect& view);
    static float PixelsPerCanvasUnit(const PixelRect& view) { return view.w / Screen::ReferenceWidth; }
    // The box, in canvas units, that an element measured against the window stands in
    // (RectTransform::Area): the whole window or its safe area, as the screen now is.
    static void AreaBox(int area, Vector2& min, Vector2& size);
};

}  // namespace engine
