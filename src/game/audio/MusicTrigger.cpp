/*
 * Pauses the object's AudioSource on a run-over or a completed level and unpauses it on a jump. It
 * keeps no flag of its own, so every OnJump calls UnPause, whether or not a pause came before.
 */
#include "game/audio/MusicTrigger.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"

static engine::Registration<MusicTrigger> reg("MusicTrigger");

void MusicTrigger::AtCreation() {
    _audioSource = GetComponent<engine::AudioSource>();
    if (!_audioSource) throw engine::NullReferenceError("MusicTrigger needs an AudioSource on its object!");
}

void MusicTrigger::DeclareHandlers(engine::Handlers& h) {
    h.On<&MusicTrigger::Pause>(RunOverTriggerEvents::OnRunOver, this)
        .On<&MusicTrigger::Pause>(LevelTrackerEvents::OnLevelComplete, this)
        .On<&MusicTrigger::UnPause>(FrogMoverEvents::OnJump, this);
}

void MusicTrigger::Pause() { _audioSource->Pause(); }

void MusicTrigger::UnPause(engine::Vector2) { _audioSource->UnPause(); }
