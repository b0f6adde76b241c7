/*
 * Fades a canvas group in and out: Show and Hide switch its input flags at once and set the
 * target, and the frame update then moves the alpha toward it.
 */
#include "game/privacy/PrivacyPopUp.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/math/MathOps.h"
#include "engine/ui/CanvasGroup.h"

static engine::Registration<PrivacyPopUp> reg("PrivacyPopUp", [](auto& t) {
    t.Operation("Show", &PrivacyPopUp::Show).Operation("Hide", &PrivacyPopUp::Hide);
});

void PrivacyPopUp::AtCreation() { _canvasGroup = GetComponent<engine::CanvasGroup>(); }

void PrivacyPopUp::Show() {
    _canvasGroup->BlocksRaycasts = true;
    _canvasGroup->Interactable = true;
    _isShow = true;
}

void PrivacyPopUp::Hide() {
    _canvasGroup->BlocksRaycasts = false;
    _canvasGroup->Interactable = false;
    _isShow = false;
}

void PrivacyPopUp::EveryFrame() {
    // _velocity carries the fade's speed between frames, so a Hide in mid-fade turns around from
    // the current alpha without a jump.
    _canvasGroup->Alpha = engine::math::SmoothDamp(_canvasGroup->Alpha, _isShow ? 1.0f : 0.0f, _velocity, SmoothTime,
                                                   engine::Time::DeltaTime());
}
