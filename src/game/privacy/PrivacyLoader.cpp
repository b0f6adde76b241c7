#include "game/privacy/PrivacyLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneData.h"
#include "game/core/GameEvents.h"

static engine::Registration<PrivacyLoader> reg("PrivacyLoader");

void PrivacyLoader::WhenEnabled() {
    settings::SettingsPrivacyEvents::OnPrivacyButtonTap.Subscribe<&LoadPrivacyScene>();
}

void PrivacyLoader::WhenDisabled() {
    settings::SettingsPrivacyEvents::OnPrivacyButtonTap.Unsubscribe<&LoadPrivacyScene>();
}

void PrivacyLoader::LoadPrivacyScene() { engine::LoadScene(PrivacySceneName); }
