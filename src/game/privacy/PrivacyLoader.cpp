/*
 * Subscribes to the settings panel's privacy event and answers it by loading the scene named in
 * PrivacySceneName.
 */
#include "game/privacy/PrivacyLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"

static engine::Registration<PrivacyLoader> reg("PrivacyLoader");

void PrivacyLoader::DeclareHandlers(engine::Handlers& h) {
    // No instance is passed, since the handler is static.
    h.On<&LoadPrivacyScene>(settings::SettingsPrivacyEvents::OnPrivacyButtonTap);
}

void PrivacyLoader::LoadPrivacyScene() { engine::LoadScene(PrivacySceneName); }
