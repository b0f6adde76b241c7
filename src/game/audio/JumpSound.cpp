/*
 * Answers FrogMoverEvents::OnJump with the base's PlaySound; the overload here only absorbs the
 * start position the event carries.
 */
#include "game/audio/JumpSound.h"

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"

static engine::Registration<JumpSound> reg("JumpSound");

void JumpSound::DeclareHandlers(engine::Handlers& h) { h.On<&JumpSound::PlaySound>(FrogMoverEvents::OnJump, this); }

void JumpSound::PlaySound(engine::Vector2) { EventSoundPlayer::PlaySound(); }
