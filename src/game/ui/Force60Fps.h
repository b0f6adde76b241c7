#pragma once
#include "engine/core/Component.h"

// Fixes the application's frame rate at 60 frames per second, on its first frame.
class Force60Fps : public engine::Component {
public:
    void OnFirstFrame() override;
};
