/*
 * Keeps the button picture, the listener volume and the stored setting in step with one flag.
 * Creation reads the flag from the store and applies it; each change flips it, applies it and
 * writes it back.
 */
#include "game/settings/SettingsAudio.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/FieldCodecs.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"

namespace settings {

static engine::Registration<SettingsAudio> reg("settings.SettingsAudio", [](auto& t) {
    t.Field("On", &SettingsAudio::On)
        .Field("Off", &SettingsAudio::Off)
        .Operation("ChangeSoundSettings", &SettingsAudio::ChangeSoundSettings);
});

void SettingsAudio::AtCreation() {
    _image = GetComponent<engine::Image>();
    if (!On || !Off || !_image)
        throw engine::NullReferenceError("Object reference not set to an instance of an object");
    // At creation, so the volume is right before any sound of the scene starts.
    _isOn = engine::Store::Shared().GetInt(Key, 0) == 0;
    // Applies the state without writing it, so the key stays absent until the first change.
    ToggleSound();
}

void SettingsAudio::ToggleSound() {
    _image->Sprite = _isOn ? On : Off;
    engine::AudioListener::SetVolume(_isOn ? 1.0f : 0.0f);
}

void SettingsAudio::ChangeSoundSettings() {
    _isOn = !_isOn;
    ToggleSound();
    // Stored inverted: switching sound off writes 1.
    engine::Store::Shared().SetInt(Key, _isOn ? 0 : 1);
    engine::Store::Shared().Save();
}

}  // namespace settings
