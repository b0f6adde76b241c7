#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameEvents.h"

namespace engine {
class Camera;
}

namespace loading {

class LevelFadeInBeforeLoad;

// Leaves the privacy scene: switches the loading camera on, fades the loading view in and asks
// for the main scene once the fade is done.
class PrivacyLoadingHandler : public engine::Component, public PrivacyLoadingHandlerEvents {
public:
    std::string MainSceneName;                       // scene to load when leaving
    engine::Ref<engine::Camera> LoadingCamera;       // draws the loading view; disabled until leaving; required
    engine::Ref<LevelFadeInBeforeLoad> LevelFadeIn;  // the fade to run; required

    void DeclareHandlers(engine::Handlers& h) override;

    void LoadMainScene();

private:
    void ShowLoading();

    std::string _targetScene;
};

}  // namespace loading
