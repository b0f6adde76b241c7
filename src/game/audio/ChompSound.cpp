/*
 * Answers FrogMoverEvents::OnFall with the base's PlaySound; the overload here only matches the
 * event's position argument and drops it.
 */
#include "game/audio/ChompSound.h"

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"

static engine::Registration<ChompSound> reg("ChompSound");

void ChompSound::DeclareHandlers(engine::Handlers& h) { h.On<&ChompSound::PlaySound>(FrogMoverEvents::OnFall, this); }

void ChompSound::PlaySound(engine::Vector2) { EventSoundPlayer::PlaySound(); }
