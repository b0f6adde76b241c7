/*
 * Keeps a haptics flag in step with the button picture, the stored setting and whoever listens to
 * the toggle event. The first frame loads the flag and announces it; each change flips it,
 * announces it and then saves it.
 */
#include "game/settings/SettingsVibrations.h"

#include "engine/core/FieldCodecs.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"

namespace settings {

static engine::Registration<SettingsVibrations> reg("settings.SettingsVibrations", [](auto& t) {
    t.Field("On", &SettingsVibrations::On)
        .Field("Off", &SettingsVibrations::Off)
        .Operation("ChangeSettings", &SettingsVibrations::ChangeSettings);
});

// On the first frame, not at creation: by then every listener of the scene has subscribed.
void SettingsVibrations::OnFirstFrame() {
    _image = GetComponent<engine::Image>();
    if (!On || !Off || !_image)
        throw engine::NullReferenceError("Object reference not set to an instance of an object");
    _isOn = engine::Store::Shared().GetInt(Key, 0) == 0;
    // Logged and not thrown: the button still changes its picture and stores the choice.
    if (!OnToggleVibrations)
        engine::Log::Error("No listener attached to OnToggleVibrations, button will have no effect!");
    // Raised although nothing has changed yet, so listeners learn the stored choice.
    ToggleVibrations();
}

void SettingsVibrations::ToggleVibrations() {
    _image->Sprite = _isOn ? On : Off;
    if (OnToggleVibrations) OnToggleVibrations.Raise(_isOn);
}

void SettingsVibrations::ChangeSettings() {
    _isOn = !_isOn;
    ToggleVibrations();
    // Stored inverted: from on, a tap makes the flag false and writes 1.
    engine::Store::Shared().SetInt(Key, _isOn ? 0 : 1);
    engine::Store::Shared().Save();
}

}  // namespace settings
