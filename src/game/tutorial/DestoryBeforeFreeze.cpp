#include "game/tutorial/DestoryBeforeFreeze.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "game/core/GameEvents.h"

static engine::Registration<DestoryBeforeFreeze> reg("DestoryBeforeFreeze");

void DestoryBeforeFreeze::WhenEnabled() { FreezeTutorialEvents::OnBeforeFreeze.Subscribe<&DestoryBeforeFreeze::DestroySelf>(this); }

void DestoryBeforeFreeze::WhenDisabled() {
    FreezeTutorialEvents::OnBeforeFreeze.Unsubscribe<&DestoryBeforeFreeze::DestroySelf>(this);
}

void DestoryBeforeFreeze::DestroySelf() { engine::Destroy(Owner()); }
