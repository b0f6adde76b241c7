#pragma once
#include "engine/core/Component.h"
#include "game/core/GameEvents.h"

namespace settings {

// The privacy button: asks whoever listens to leave for the privacy scene.
class SettingsPrivacy : public engine::Component, public SettingsPrivacyEvents {
public:
    void OnFirstFrame() override;

    void LoadPrivacyScene();
};

}  // namespace settings
