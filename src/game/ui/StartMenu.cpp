/*
 * Runs the start overlay: creation switches the animator and the touch blocker off, then the first
 * frame decides between showing the menu and going straight to play. Showing and hiding each raise
 * an event, which is how the rest of the game learns of the change.
 */
#include "game/ui/StartMenu.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "game/ui/StartMenuDidShow.h"

namespace io::tavlo::startmenu {

// Scene files name it with its namespace; the bare name of older files is read too.
static engine::Registration<StartMenu> reg("io.tavlo.startmenu.StartMenu", "StartMenu", [](auto& t) {
    t.Field("RayCastBlocker", &StartMenu::RayCastBlocker)
        .Field("MenuAnimator", &StartMenu::MenuAnimator)
        .Field("IsAlwaysShow", &StartMenu::IsAlwaysShow)
        .Field("IsSkipForTest", &StartMenu::IsSkipForTest)
        .Operation("Show", &StartMenu::Show)
        .Operation("HideMenuAndPlay", &StartMenu::HideMenuAndPlay)
        .Operation("FireHighScoresEvent", &StartMenu::FireHighScoresEvent);
});

void StartMenu::AtCreation() {
    Instance.Claim(*this);
    MenuAnimator->SetEnabled(false);
    RayCastBlocker->Owner().SetActive(false);
}

void StartMenu::OnFirstFrame() {
    if (IsSkipForTest) {
        engine::Log::Error("Disable IsSkipForTest before building!");
        MenuAnimator->SetTrigger("skip");
        if (OnHide) OnHide.Raise();
        return;
    }
    // A StartMenuDidShow must be alive by now: Show writes to it even when IsAlwaysShow skips the
    // read here.
    if (!IsAlwaysShow && StartMenuDidShow::Instance->DidShow)
        HideMenuAndPlay();
    else
        Show();
}

void StartMenu::Show() {
    StartMenuDidShow::Instance->DidShow = true;
    RayCastBlocker->Owner().SetActive(true);
    MenuAnimator->SetEnabled(true);
    if (OnShow) OnShow.Raise();
}

void StartMenu::HideMenuAndPlay() {
    // A repeated call, such as a second press, ends here, so neither the "out" trigger nor the
    // event is sent twice by this method.
    if (_didHide) return;
    _didHide = true;
    RayCastBlocker->Owner().SetActive(false);
    MenuAnimator->SetTrigger("out");
    if (OnHide) OnHide.Raise();
}

void StartMenu::FireHighScoresEvent() {
    if (OnHighScores) OnHighScores.Raise();
}

}  // namespace io::tavlo::startmenu
