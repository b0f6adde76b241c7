#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

// The box of a UI element. Its pivot sits at the transform's local position, measured in canvas units
// from the anchor point in the parent's box. Without one, an element is centred in its parent
// (anchor and pivot 0.5) and as large as its picture (an image) or its parent (anything else).
// An element may measure itself against the window instead of its parent (Area): a dim or a
// tap catcher that must cover the whole window, or a bar that belongs at the screen's bottom edge
// on a phone taller than the canvas.
class RectTransform : public Component {
public:
    enum class Fit {
        Parent,    // the parent's box
        Window,    // the whole window, bars around the canvas included
        SafeArea,  // the canvas's width, the window's height, less the safe-area insets
    };

    Vector2 Size{100.0f, 100.0f};  // canvas units; with Stretch: added to the parent's size
    Vector2 Anchor{0.5f, 0.5f};    // 0..1 in the parent's box, (0, 0) bottom left
    Vector2 Pivot{0.5f, 0.5f};     // 0..1 in its own box: the point placed at the anchor
    bool Stretch = false;          // fill the parent's box (grown by Size)
    Fit Area = Fit::Parent;        // which box counts as the parent's: anchor, stretch and position
};

}  // namespace engine
