/*
 * Feeds one tap recognizer and one long-press recognizer into the game's static touch events. Both
 * are configured and handed to the shared touch service on the first frame; from then on control
 * arrives through the two static handlers, which look only at the recognizer's state and raise at
 * most one event per call. The recognizer itself travels with the event, and an event without
 * listeners is skipped.
 */
#include "game/player/TouchGesture.h"

#include <limits>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Registry.h"
#include "engine/input/TouchService.h"

using engine::GestureState;

static engine::Registration<TouchGesture> reg("TouchGesture",
                                              [](auto& t) { t.Field("ShowTouches", &TouchGesture::ShowTouches); });

namespace {
// Reached only by a state that the calling switch does not list, so a newly added state shows up
// as an error carrying its number instead of being ignored.
[[noreturn]] void UnknownState(engine::GestureRecognizer* gesture) {
    throw engine::ArgumentOutOfRangeError("Gesture state out of range: " +
                                          std::to_string(static_cast<int>(gesture->State())));
}
}  // namespace

void TouchGesture::OnFirstFrame() {
    engine::TouchService& service = engine::TouchService::Instance();
    service.SetShowTouches(ShowTouches);
    RegisterTap(service);
    RegisterLongPress(service);
}

void TouchGesture::RegisterTap(engine::TouchService& service) {
    auto tap = std::make_shared<engine::TapRecognizer>();
    tap->ReportsBegin = true;  // OnTouch fires the moment the finger goes down
    // No time limit, so a long hold does not fail the tap while the long press is running.
    tap->MaxDuration = std::numeric_limits<float>::infinity();
    tap->MaxDistance = 1000.0f;  // movement never cancels the tap
    tap->MaxTouches = 1;
    _tapGesture = tap;
    _tapGesture->SetStateChanged(&TouchGesture::HandleTap);
    // Set on both recognizers, so one finger can drive the tap and the long press together.
    _tapGesture->Simultaneous = true;
    service.AddRecognizer(_tapGesture, this);
}

void TouchGesture::RegisterLongPress(engine::TouchService& service) {
    auto press = std::make_shared<engine::LongPressRecognizer>();
    press->MinDuration = 0.2f;
    press->MaxDistance = 1000.0f;
    _longPress = press;
    _longPress->Simultaneous = true;
    _longPress->SetStateChanged(&TouchGesture::HandleLongPress);
    service.AddRecognizer(_longPress, this);
}

void TouchGesture::HandleTap(engine::GestureRecognizer* gesture) {
    switch (gesture->State()) {
        // Release is tied to the return to Possible; Ended and Failed raise nothing here.
        case GestureState::Possible:
            if (OnRelease) OnRelease.Raise(gesture);
            break;
        case GestureState::Began:
            if (OnTouch) OnTouch.Raise(gesture);
            break;
        case GestureState::Executing:
        case GestureState::Ended:
        case GestureState::EndPending:
        case GestureState::Failed: break;
        default: UnknownState(gesture);
    }
}

// Began and Executing raise the same event, so listeners hear it repeatedly through a hold. The
// end of the press raises nothing; OnRelease comes from the tap.
void TouchGesture::HandleLongPress(engine::GestureRecognizer* gesture) {
    switch (gesture->State()) {
        case GestureState::Began:
        case GestureState::Executing:
            if (OnTouching) OnTouching.Raise(gesture);
            break;
        case GestureState::Possible:
        case GestureState::Ended:
        case GestureState::EndPending:
        case GestureState::Failed: break;
        default: UnknownState(gesture);
    }
}
