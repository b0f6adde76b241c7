/*
 * Decides which touches belong to the UI and turns a press and release on one button into a click.
 * HitAt lays the elements out afresh and searches them from the front; touches, hover tests and
 * the key control all go through it. Between calls only the caught touches are remembered, each
 * with the button it began on, so Moved and Ended mean something only after a Began that was
 * caught.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {
struct TouchState {
    int id = 0;
    // Null when the touch was caught by an element with no usable button; the entry is kept all
    // the same, so later stages are taken too.
    Ref<Button> pressed;
};
// A few touches at most; the list keeps its room, so a tap allocates nothing.
std::vector<TouchState>& Touches() {
    static std::vector<TouchState> touches;
    return touches;
}

struct Hit {
    bool caught = false;
    Button* button = nullptr;
};

bool GroupsInteractable(const SceneObject& o) {
    for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
        bool blocked = false;
        t->Owner().EachComponent<CanvasGroup>(
            [&](CanvasGroup* g) { blocked = blocked || (g->Enabled() && !g->Interactable); });
        if (blocked) return false;
    }
    return true;
}

// The nearest button, on the object or above it, decides alone: if it cannot be used the result is
// null, and buttons further up are not tried.
Button* HandlerOf(const SceneObject& o) {
    for (const Transform* t = &o.GetTransform(); t; t = t->Parent())
        if (Button* b = t->Owner().GetComponent<Button>()) {
            if (!b->IsActiveAndEnabled() || !b->Interactable || !GroupsInteractable(b->Owner())) return nullptr;
            return b;
        }
    return nullptr;
}

Hit HitAt(Vector2 windowPoint) {
    const Vector2 canvas = UiLayout::PixelToCanvas(Screen::WindowToPixel(windowPoint), Screen::GameView());
    // Kept between touches: a tap allocates nothing.
    static std::vector<UiElement> elements;
    UiLayout::Build(elements);
    // The list is in draw order, so walking it backwards meets the topmost element first. The
    // first one to catch the point ends the search, button or not, and so shields what lies behind
    // it.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->blocks || !it->graphic->RaycastTarget || !it->Contains(canvas)) continue;
        return {true, HandlerOf(*it->object)};
    }
    return {};
}
}  // namespace

bool UiInput::TakeTouch(int touchId, Vector2 windowPoint, UiTouchPhase phase) {
    auto& touches = Touches();
    auto it = std::find_if(touches.begin(), touches.end(), [&](const TouchState& t) { return t.id == touchId; });
    switch (phase) {
        case UiTouchPhase::Began: {
            if (it != touches.end()) touches.erase(it);  // a lost end: start over
            const Hit hit = HitAt(windowPoint);
            if (!hit.caught) return false;
            touches.push_back(TouchState{touchId, hit.button});
            return true;
        }
        case UiTouchPhase::Moved: return it != touches.end();
        case UiTouchPhase::Ended: {
            if (it == touches.end()) return false;
            // Copied out first, since the erase invalidates the iterator; the entry is already
            // gone when Click runs.
            Ref<Button> pressed = it->pressed;
            touches.erase(it);
            if (Button* b = pressed.Get(); b && HitAt(windowPoint).button == b) b->Click();
            return true;
        }
        case UiTouchPhase::Cancelled:
        default:
            if (it == touches.end()) return false;
            touches.erase(it);
            return true;
    }
}

bool UiInput::IsOverUi(Vector2 windowPoint) { return HitAt(windowPoint).caught; }

std::optional<Vector2> UiInput::KeyControlPoint() {
    // Must not be shared with HitAt, which refills its own list through ButtonAt while this one is
    // being iterated.
    static std::vector<UiElement> elements;  // kept: a key press allocates nothing
    bool laidOut = false;
    for (Button* b : Button::All()) {
        if (!b->PressedByKeys || !b->IsActiveAndEnabled() || !b->Interactable) continue;
        if (!laidOut) UiLayout::Build(elements);
        laidOut = true;
        for (const UiElement& e : elements) {
            if (e.object != &b->Owner() || !e.blocks || e.alpha <= 0.0f) continue;
            const Vector2 pixel = UiLayout::CanvasToPixel(e.min + e.size * 0.5f, Screen::GameView());
            // Output pixels to window points: with a window 400 points and 800 pixels wide, pixel
            // 600 becomes point 300.
            const Vector2 point{
                pixel.x * static_cast<float>(Screen::WindowWidth()) / static_cast<float>(Screen::PixelWidth()),
                pixel.y * static_cast<float>(Screen::WindowHeight()) / static_cast<float>(Screen::PixelHeight())};
            if (ButtonAt(point) == b) return point;
        }
    }
    return std::nullopt;
}
Button* UiInput::ButtonAt(Vector2 windowPoint) { return HitAt(windowPoint).button; }
void UiInput::Reset() { Touches().clear(); }

}  // namespace engine
