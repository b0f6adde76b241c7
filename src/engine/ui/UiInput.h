#pragma once
#include <optional>

#include "engine/math/Vector.h"

namespace engine {

class Button;

// The stage of a touch, as the input layer reports it to the UI.
enum class UiTouchPhase { Began, Moved, Ended, Cancelled };

// Touches meet the UI before anything else. The input layer calls TakeTouch for every stage of every
// touch; when it returns true the UI has the touch and the gesture recognizers must not see it.
// A touch is the UI's when it begins on an element that catches touches (a raycast-target graphic
// whose UI groups all block raycasts); it stays the UI's until it ends. A touch that begins on a
// button (or an element below a button's object) and ends on the same button clicks it, if the button
// and its UI groups are interactable.
class UiInput {
public:
    // windowPoint: window points from the top left, as SDL events give them.
    static bool TakeTouch(int touchId, Vector2 windowPoint, UiTouchPhase phase);
    // Something under this window point catches touches.
    static bool IsOverUi(Vector2 windowPoint);
    // The button a touch here would press, or null.
    static Button* ButtonAt(Vector2 windowPoint);
    // The middle, in window points, of the control that space and Enter press now (a button marked
    // PressedByKeys that shows and that a touch there would press), if there is one.
    static std::optional<Vector2> KeyControlPoint();
    // Forgets every touch in progress.
    static void Reset();
};

}  // namespace engine
