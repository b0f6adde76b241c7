/*
 * Answers OnContact, not OnLand, with the base's PlaySound; the overload takes the event's three
 * arguments and ignores them, last-platform flag included.
 */
#include "game/audio/ContactSound.h"

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"

static engine::Registration<ContactSound> reg("ContactSound");

void ContactSound::DeclareHandlers(engine::Handlers& h) {
    h.On<&ContactSound::PlaySound>(FrogLandDetectorEvents::OnContact, this);
}

void ContactSound::PlaySound(engine::Vector2, engine::SceneObject*, bool) { EventSoundPlayer::PlaySound(); }
