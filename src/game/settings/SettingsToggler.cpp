#include "game/settings/SettingsToggler.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneData.h"
#include "game/core/GameEvents.h"

static engine::Registration<SettingsToggler> reg("SettingsToggler");

void SettingsToggler::AtCreation() { _animator = GetComponent<engine::Animator>(); }

void SettingsToggler::WhenEnabled() {
    io::tavlo::startmenu::StartMenuEvents::OnHide.Subscribe<&SettingsToggler::Hide>(this);
    GameOverUiEvents::OnShow.Subscribe<&SettingsToggler::Show>(this);
}

void SettingsToggler::WhenDisabled() {
    io::tavlo::startmenu::StartMenuEvents::OnHide.Unsubscribe<&SettingsToggler::Hide>(this);
    GameOverUiEvents::OnShow.Unsubscribe<&SettingsToggler::Show>(this);
}

void SettingsToggler::Hide() { _animator->SetTrigger("out"); }

void SettingsToggler::Show() { _animator->SetTrigger("in"); }
