/*
 * Shows T by sliding the fill picture sideways. EveryFrame recomputes the target place from T, so
 * other code only has to write T, and the fill then follows smoothly in game time.
 */
#include "game/ui/ProgressBar.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/math/MathOps.h"
#include "engine/ui/Image.h"
#include "game/ui/ProgressBarFill.h"

namespace tavlo::progressbar {

static engine::Registration<ProgressBar> reg("tavlo.progressbar.ProgressBar", [](auto& t) {
    t.Field("T", &ProgressBar::T)
        .Unit("0..1")
        .Field("Color", &ProgressBar::Color)
        .Unit("0..1 per channel")
        .Operation("ResetHard", &ProgressBar::ResetHard);
});

void ProgressBar::AtCreation() {
    ProgressBarFill* fill = Owner().GetComponentInChildren<ProgressBarFill>(true);
    if (!fill) throw engine::NullReferenceError("Object reference not set to an instance of an object");
    _fill = fill->GetComponent<engine::Image>();
    _fill->Color = Color;
}

void ProgressBar::SetFillPos(float t) {
    const engine::Vector3 local = _fill->GetTransform().LocalPosition();
    // Only x depends on t: 0.5 gives -458.5 + 0.5 * 424.1 = -246.45. The fill keeps its own y and
    // z.
    _target = {engine::math::Lerp(StartX, EndX, t), local.y, local.z};
}

void ProgressBar::EveryFrame() {
    SetFillPos(T);
    engine::Transform& fill = _fill->GetTransform();
    fill.SetLocalPosition(
        engine::math::SmoothDamp(fill.LocalPosition(), _target, _velocity, SmoothTime, engine::Time::DeltaTime()));
}

void ProgressBar::ResetHard() {
    // T has to be cleared too, or the next EveryFrame would glide the fill back to the old
    // fraction.
    T = 0.0f;
    SetFillPos(0.0f);
    _fill->GetTransform().SetLocalPosition(_target);
}

}  // namespace tavlo::progressbar
