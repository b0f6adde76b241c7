#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace settings {

// Opens and closes the settings panel; it starts closed in every run of the scene.
class SettingsAnimator : public engine::Component {
public:
    void AtCreation() override;

    void OpenOrClose();

    bool IsOpen() const { return _isOpen; }

private:
    engine::Ref<engine::Animator> _animator;  // on the own object; triggers "Open" and "Close"
    bool _isOpen = false;
};

}  // namespace settings
