#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TheOne.h"

namespace engine {
class Animator;
}

// The pop-up that announces an extra-hard jump; the dramatic jump calls Show through Instance.
class ExtraHardJumpShower : public engine::Component {
public:
    static constexpr engine::TheOne<ExtraHardJumpShower> Instance{};  // the live instance

    void AtCreation() override;
    void Show();

private:
    engine::Ref<engine::Animator> _animator;
};
