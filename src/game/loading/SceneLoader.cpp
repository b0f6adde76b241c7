/*
 * Turns the loading handler's OnShowLoading into a scene change. The function is bound without an
 * instance because it is static and uses no state.
 */
#include "game/loading/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"

namespace loading {

static engine::Registration<SceneLoader> reg("loading.SceneLoader");

void SceneLoader::DeclareHandlers(engine::Handlers& h) {
    h.On<&SceneLoader::LoadScene>(PrivacyLoadingHandlerEvents::OnShowLoading);
}

void SceneLoader::LoadScene(const std::string& sceneName) { engine::LoadScene(sceneName); }

}  // namespace loading
