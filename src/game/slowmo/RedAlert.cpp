#include "game/slowmo/RedAlert.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

static engine::Registration<RedAlert> reg("RedAlert", [](auto& t) {
    t.Field("Rate", &RedAlert::Rate)
        .Unit("radians per second of game time")
        .Field("MaxAlpha", &RedAlert::MaxAlpha)
        .Unit("0..1")
        .Operation("Show", &RedAlert::Show)
        .Operation("Hide", &RedAlert::Hide);
});

void RedAlert::AtCreation() {
    if (!Instance.Claim(*this)) return;
    _image = GetComponent<engine::Image>();
}

void RedAlert::Show() { _isOn = true; }

void RedAlert::Hide() { _isOn = false; }

void RedAlert::EveryFrame() {
    if (Instance.Get() != this) return;  // a second alert, gone at the end of this frame
    // Scaled game time: the pulse slows down with the game.
    const float a = MaxAlpha * (std::sin(static_cast<float>(engine::Time::GameTime()) * Rate) + 1.0f) * 0.5f;
    engine::Image& image = *_image;
    if (_isOn || a <= image.Color.a) image.Color.a = a;
}
