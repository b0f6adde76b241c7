#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

// Level 1's written hint, the first child of this object: shown once the start menu has gone (at
// once if the menu went before the freeze tutorial allowed it, else after a delay) and gone for good
// at the first jump.
class TextTutorialToggler : public engine::Component {
public:
    float ShowDelay = 0.5f;  // seconds of game time between the menu hiding and the hint, when allowed first

    void AllowShow();
    void HandleHide();
    void Hide(engine::Vector2 obj);

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

private:
    void HandleHide(bool isDelayedShow);
    engine::Routine DelayedShow();
    void Show();

    engine::Ref<engine::SceneObject> _tutorial;
    bool _shouldShow = false;
    bool _didHide = false;
    bool _willShow = false;  // a show has started; never cleared, so the hint shows once per scene run
};
