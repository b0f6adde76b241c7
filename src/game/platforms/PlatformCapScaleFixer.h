#pragma once
#include "engine/core/Component.h"

// Keeps a platform's end cap at one on-screen width however far the platform is stretched.
class PlatformCapScaleFixer : public engine::Component {
public:
    // The cap's horizontal scale in world terms.
    static constexpr float TargetScale = 0.4052846133708954f;

    void EveryFrame() override;
};
