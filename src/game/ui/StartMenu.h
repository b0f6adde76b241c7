#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TheOne.h"
#include "game/core/GameEvents.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace io::tavlo::startmenu {

// The overlay that greets the first load of the game scene in a run. Its show and hide events start
// the level; on later loads in the same run it hides itself on its first frame and play starts at once.
class StartMenu : public engine::Component, public StartMenuEvents {
public:
    static constexpr engine::TheOne<StartMenu> Instance{};  // the live instance

    engine::Ref<engine::Image> RayCastBlocker;   // catches touches; its object is active only while the menu shows
    engine::Ref<engine::Animator> MenuAnimator;  // the menu's appearance; triggers "out" and "skip"
    bool IsAlwaysShow = false;                   // show the menu on every load of the scene
    bool IsSkipForTest = false;                  // test switch: never show the menu

    void AtCreation() override;
    void OnFirstFrame() override;

    void Show();
    void HideMenuAndPlay();
    void FireHighScoresEvent();

private:
    bool _didHide = false;  // hidden in this scene: OnHide comes at most once
};

}  // namespace io::tavlo::startmenu
