#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class Image;
}

namespace tavlo::progressbar {

// A horizontal bar showing a fraction: the fill picture below it glides to the place of T.
class ProgressBar : public engine::Component {
public:
    static constexpr float StartX = -458.5f;   // canvas units: local x of the fill at T = 0
    static constexpr float EndX = -34.4f;      // canvas units: local x of the fill at T = 1
    static constexpr float SmoothTime = 0.3f;  // seconds of game time for the fill's glide

    float T = 0.0f;                                // 0..1, the fraction shown
    engine::Color Color = engine::Color::White();  // tint of the fill

    void AtCreation() override;
    void EveryFrame() override;

    // Puts the bar at 0 at once, with no glide.
    void ResetHard();

private:
    void SetFillPos(float t);

    engine::Ref<engine::Image> _fill;
    engine::Vector3 _target{};
    engine::Vector3 _velocity{};
};

}  // namespace tavlo::progressbar
