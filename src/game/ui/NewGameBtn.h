#pragma once
#include "engine/core/Component.h"

// The game-over panel's new-game control: loads the game scene again, which plays the stored level.
class NewGameBtn : public engine::Component {
public:
    static constexpr const char* GameSceneName = "game";

    void ReloadScene();
};
