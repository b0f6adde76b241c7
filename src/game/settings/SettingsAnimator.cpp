/*
 * Fires one of two animator triggers in turn, going by a flag of its own and not by the animator's
 * state.
 */
#include "game/settings/SettingsAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodecs.h"

namespace settings {

static engine::Registration<SettingsAnimator> reg("settings.SettingsAnimator", [](auto& t) {
    t.Operation("OpenOrClose", &SettingsAnimator::OpenOrClose);
});

void SettingsAnimator::AtCreation() {
    _animator = GetComponent<engine::Animator>();
    _isOpen = false;
    if (!_animator) throw engine::NullReferenceError("SettingsAnimator needs an Animator on its object");
}

void SettingsAnimator::OpenOrClose() {
    // The flag still holds the state before this call: false fires "Open" and then becomes true.
    _animator->SetTrigger(_isOpen ? "Close" : "Open");
    _isOpen = !_isOpen;
}

}  // namespace settings
