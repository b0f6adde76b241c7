/*
 * Maps two game events to animator triggers: the start menu's hide event fires "out" and the
 * game-over screen's show event fires "in".
 */
#include "game/settings/SettingsToggler.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"

static engine::Registration<SettingsToggler> reg("SettingsToggler");

void SettingsToggler::AtCreation() { _animator = GetComponent<engine::Animator>(); }

// Hide and Show are private, so these subscriptions are their way in.
void SettingsToggler::DeclareHandlers(engine::Handlers& h) {
    h.On<&SettingsToggler::Hide>(io::tavlo::startmenu::StartMenuEvents::OnHide, this)
        .On<&SettingsToggler::Show>(GameOverUiEvents::OnShow, this);
}

void SettingsToggler::Hide() { _animator->SetTrigger("out"); }

void SettingsToggler::Show() { _animator->SetTrigger("in"); }
