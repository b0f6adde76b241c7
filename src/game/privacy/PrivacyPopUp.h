#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}

// A pop-up of the privacy scene: it takes touches as soon as it is shown (and none once hidden),
// while its picture fades in or out softly.
class PrivacyPopUp : public engine::Component {
public:
    static constexpr float SmoothTime = 0.6f;  // seconds of game time

    void AtCreation() override;
    void EveryFrame() override;

    void Show();
    void Hide();

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    bool _isShow = false;
    float _velocity = 0.0f;
};
