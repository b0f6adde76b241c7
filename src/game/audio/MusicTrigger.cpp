#include "game/audio/MusicTrigger.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneData.h"
#include "game/core/GameEvents.h"

static engine::Registration<MusicTrigger> reg("MusicTrigger");

void MusicTrigger::AtCreation() {
    _audioSource = GetComponent<engine::AudioSource>();
    if (!_audioSource) throw engine::NullReferenceError("MusicTrigger needs an AudioSource on its object!");
}

void MusicTrigger::WhenEnabled() {
    RunOverTriggerEvents::OnRunOver.Subscribe<&MusicTrigger::Pause>(this);
    LevelTrackerEvents::OnLevelComplete.Subscribe<&MusicTrigger::Pause>(this);
    FrogMoverEvents::OnJump.Subscribe<&MusicTrigger::UnPause>(this);
}

void MusicTrigger::WhenDisabled() {
    RunOverTriggerEvents::OnRunOver.Unsubscribe<&MusicTrigger::Pause>(this);
    LevelTrackerEvents::OnLevelComplete.Unsubscribe<&MusicTrigger::Pause>(this);
    FrogMoverEvents::OnJump.Unsubscribe<&MusicTrigger::UnPause>(this);
}

void MusicTrigger::Pause() { _audioSource->Pause(); }

void MusicTrigger::UnPause(engine::Vector2) { _audioSource->UnPause(); }
