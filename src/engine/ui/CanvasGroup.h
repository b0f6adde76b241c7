#pragma once
#include "engine/core/Component.h"

namespace engine {

// Settings for a UI subtree: its alpha multiplies down the tree, Interactable switches the buttons
// below it, and BlocksRaycasts lets the elements below it catch touches (false: touches pass through).
class CanvasGroup : public Component {
public:
    float Alpha = 1.0f;          // 0..1, multiplies every element's alpha below
    bool Interactable = true;    // buttons below respond to clicks
    bool BlocksRaycasts = true;  // elements below catch touches
};

}  // namespace engine
