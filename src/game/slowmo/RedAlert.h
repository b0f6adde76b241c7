#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TheOne.h"

namespace engine {
class Image;
}

// The red overlay that pulses while a dramatic jump is announced. Once hidden it only follows the
// pulse downwards and stays at the lowest alpha reached, so it fades out without popping.
class RedAlert : public engine::Component {
public:
    static constexpr engine::TheOne<RedAlert> Instance{};  // the live alert

    float Rate = 6.0f;       // radians per second of game time
    float MaxAlpha = 0.35f;  // 0..1, the overlay's alpha at the top of the pulse

    void AtCreation() override;
    void EveryFrame() override;

    void Show();
    void Hide();

private:
    engine::Ref<engine::Image> _image;
    bool _isOn = false;
};
