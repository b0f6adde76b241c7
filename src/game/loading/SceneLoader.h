#pragma once
#include <string>

#include "engine/core/Component.h"

namespace loading {

// Loads the scene that the loading view asks for, replacing the current one.
class SceneLoader : public engine::Component {
public:
    void DeclareHandlers(engine::Handlers& h) override;

private:
    static void LoadScene(const std::string& sceneName);
};

}  // namespace loading
