#pragma once
#include "engine/core/Component.h"

// Marks the level's last platform; added at run time when the level tracker names it.
class LastPlatform : public engine::Component {
public:
    // True when the platform carries a LastPlatform component.
    static bool IsLastPlatform(const engine::SceneObject* platform);
};
