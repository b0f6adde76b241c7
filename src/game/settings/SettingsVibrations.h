#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/core/GameEvents.h"

namespace engine {
class Image;
}

namespace settings {

// The haptics button: keeps the player's choice in the stored settings and passes it on to the
// haptics at every scene start and every tap.
class SettingsVibrations : public engine::Component, public SettingsVibrationsEvents {
public:
    static constexpr const char* Key = "VibrationsOffKey";  // 0 or absent: haptics on; anything else: off

    engine::Sprite On;   // button picture while haptics are on; required
    engine::Sprite Off;  // button picture while haptics are off; required

    void OnFirstFrame() override;

    void ChangeSettings();

    bool IsOn() const { return _isOn; }

private:
    void ToggleVibrations();

    engine::Ref<engine::Image> _image;
    bool _isOn = true;
};

}  // namespace settings
