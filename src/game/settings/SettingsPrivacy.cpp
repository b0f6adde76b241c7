/*
 * Turns the button's operation into a static event without data; with no listener, a tap does
 * nothing.
 */
#include "game/settings/SettingsPrivacy.h"

#include "engine/core/FieldCodecs.h"
#include "engine/platform/Log.h"

namespace settings {

static engine::Registration<SettingsPrivacy> reg("settings.SettingsPrivacy", [](auto& t) {
    t.Operation("LoadPrivacyScene", &SettingsPrivacy::LoadPrivacyScene);
});

void SettingsPrivacy::OnFirstFrame() {
    // Tested on the first frame, when the scene's listeners have already subscribed.
    if (!OnPrivacyButtonTap)
        engine::Log::Error("No listener attached to OnPrivacyButtonTap, button will have no effect!");
}

void SettingsPrivacy::LoadPrivacyScene() {
    if (OnPrivacyButtonTap) OnPrivacyButtonTap.Raise();
}

}  // namespace settings
