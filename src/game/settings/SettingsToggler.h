#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

// Slides the whole settings entry away when play starts and back with the game-over screen.
class SettingsToggler : public engine::Component {
public:
    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

private:
    void Hide();
    void Show();

    engine::Ref<engine::Animator> _animator;  // on the own object; triggers "out" and "in"
};
