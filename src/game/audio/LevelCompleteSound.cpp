/*
 * Plays the object's own AudioSource whenever LevelTrackerEvents::OnLevelComplete is raised. The
 * source is looked up once, at creation, and the same reference serves each later play.
 */
#include "game/audio/LevelCompleteSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"

static engine::Registration<LevelCompleteSound> reg("LevelCompleteSound");

void LevelCompleteSound::AtCreation() { _audio = GetComponent<engine::AudioSource>(); }

void LevelCompleteSound::DeclareHandlers(engine::Handlers& h) {
    h.On<&LevelCompleteSound::PlaySound>(LevelTrackerEvents::OnLevelComplete, this);
}

void LevelCompleteSound::PlaySound() { _audio->Play(); }
