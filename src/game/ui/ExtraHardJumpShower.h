#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

// The pop-up that announces an extra-hard jump; the dramatic jump calls Show through Instance.
class ExtraHardJumpShower : public engine::Component {
public:
    static inline engine::Ref<ExtraHardJumpShower> Instance;  // the live instance

    void AtCreation() override;
    void Show();

private:
    engine::Ref<engine::Animator> _animator;
};
