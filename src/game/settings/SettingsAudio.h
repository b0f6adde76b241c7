#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
}

namespace settings {

// The sound button: mutes or restores all sound through the listener volume, and keeps the
// player's choice in the stored settings.
class SettingsAudio : public engine::Component {
public:
    static constexpr const char* Key = "SoundOffKey";  // 0 or absent: sound on; anything else: off

    engine::Sprite On;   // button picture while sound is on; required
    engine::Sprite Off;  // button picture while sound is off; required

    void AtCreation() override;

    void ChangeSoundSettings();

    bool IsOn() const { return _isOn; }

private:
    void ToggleSound();

    engine::Ref<engine::Image> _image;
    bool _isOn = true;
};

}  // namespace settings
