#include "game/loading/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneData.h"
#include "game/core/GameEvents.h"

namespace loading {

static engine::Registration<SceneLoader> reg("loading.SceneLoader");

void SceneLoader::WhenEnabled() { PrivacyLoadingHandlerEvents::OnShowLoading.Subscribe<&SceneLoader::LoadScene>(); }

void SceneLoader::WhenDisabled() { PrivacyLoadingHandlerEvents::OnShowLoading.Unsubscribe<&SceneLoader::LoadScene>(); }

void SceneLoader::LoadScene(const std::string& sceneName) { engine::LoadScene(sceneName); }

}  // namespace loading
