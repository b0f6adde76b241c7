#pragma once
#include "engine/platform/Screen.h"
#include "engine/render/Drawable.h"

namespace engine {

// The root of a UI tree: a portrait area of 1080 x 1920 canvas units, centred at its origin (y up),
// letterboxed into the window over the world. UI elements are its descendants; each is placed by its
// transform's local position (canvas units from its anchor, see RectTransform) and scaled by its
// local scale. Canvases draw over the world in increasing SortingOrder, then in creation order.
class Canvas : public Drawable<Canvas> {
public:
    static constexpr float Width = Screen::ReferenceWidth;
    static constexpr float Height = Screen::ReferenceHeight;

    int SortingOrder = 0;  // draw order among canvases
};

}  // namespace engine
