/*
 * Passes Show on to the animator of the same object as a "show" trigger. AtCreation looks that
 * animator up only after claiming Instance.
 */
#include "game/ui/ExtraHardJumpShower.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"

static engine::Registration<ExtraHardJumpShower> reg("ExtraHardJumpShower",
                                                     [](auto& t) { t.Operation("Show", &ExtraHardJumpShower::Show); });

void ExtraHardJumpShower::AtCreation() {
    if (!Instance.Claim(*this)) return;
    _animator = GetComponent<engine::Animator>();
}

void ExtraHardJumpShower::Show() { _animator->SetTrigger("show"); }
