/*
 * Waits for the event that FreezeTutorial raises just before it stops time, then destroys the
 * whole owner object, not just this component.
 */
#include "game/tutorial/DestoryBeforeFreeze.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"

static engine::Registration<DestoryBeforeFreeze> reg("DestoryBeforeFreeze");

void DestoryBeforeFreeze::DeclareHandlers(engine::Handlers& h) {
    h.On<&DestoryBeforeFreeze::DestroySelf>(FreezeTutorialEvents::OnBeforeFreeze, this);
}

void DestoryBeforeFreeze::DestroySelf() { engine::Destroy(Owner()); }
