/*
 * Answers each RunOverTriggerEvents::OnRunOver with the inherited PlaySound, bound directly
 * because the event carries no arguments.
 */
#include "game/audio/BoomSound.h"

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"

static engine::Registration<BoomSound> reg("BoomSound");

void BoomSound::DeclareHandlers(engine::Handlers& h) {
    h.On<&BoomSound::PlaySound>(RunOverTriggerEvents::OnRunOver, this);
}
