/*
 * Leaves the scene in two steps. LoadMainScene starts the fade and returns at once; ShowLoading
 * runs later, when the fade reports OnFadeOutDone, and raises the request that the scene loader
 * answers.
 */
#include "game/loading/PrivacyLoadingHandler.h"

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/render/Camera.h"
#include "game/loading/LevelFadeInBeforeLoad.h"

namespace loading {

static engine::Registration<PrivacyLoadingHandler> reg("loading.PrivacyLoadingHandler", [](auto& t) {
    t.Field("MainSceneName", &PrivacyLoadingHandler::MainSceneName)
        .Field("LoadingCamera", &PrivacyLoadingHandler::LoadingCamera)
        .Field("LevelFadeIn", &PrivacyLoadingHandler::LevelFadeIn)
        .Operation("LoadMainScene", &PrivacyLoadingHandler::LoadMainScene);
});

void PrivacyLoadingHandler::DeclareHandlers(engine::Handlers& h) {
    h.On<&PrivacyLoadingHandler::ShowLoading>(LevelFadeInBeforeLoadEvents::OnFadeOutDone, this);
}

void PrivacyLoadingHandler::LoadMainScene() {
    // Kept in a member because the request goes out from ShowLoading, after this call has ended.
    _targetScene = MainSceneName;
    LoadingCamera->SetEnabled(true);
    LevelFadeIn->StartFadeOut();
}

void PrivacyLoadingHandler::ShowLoading() {
    if (OnShowLoading) OnShowLoading.Raise(_targetScene);
}

}  // namespace loading
