#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/input/LongPressRecognizer.h"
#include "engine/input/TapRecognizer.h"
#include "game/core/GameEvents.h"

// The game's one input: turns the touch service's tap and long-press reports into OnTouch (a finger
// went down), OnTouching (a long press began or goes on) and OnRelease (the tap is idle again).
class TouchGesture : public engine::Component, public TouchGestureEvents {
public:
    bool ShowTouches = false;  // draw the current touches on screen (on / off)

    // State-change callbacks of the recognizers; class-level, so any number of recognizers feed
    // the same events.
    static void HandleTap(engine::GestureRecognizer* gesture);
    static void HandleLongPress(engine::GestureRecognizer* gesture);

    void OnFirstFrame() override;

private:
    void RegisterTap(engine::TouchService& service);
    void RegisterLongPress(engine::TouchService& service);

    std::shared_ptr<engine::TapRecognizer> _tapGesture;
    std::shared_ptr<engine::LongPressRecognizer> _longPress;
};
