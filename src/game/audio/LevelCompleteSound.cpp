#include "game/audio/LevelCompleteSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneData.h"
#include "game/core/GameEvents.h"

static engine::Registration<LevelCompleteSound> reg("LevelCompleteSound");

void LevelCompleteSound::AtCreation() { _audio = GetComponent<engine::AudioSource>(); }

void LevelCompleteSound::WhenEnabled() { LevelTrackerEvents::OnLevelComplete.Subscribe<&LevelCompleteSound::PlaySound>(this); }

void LevelCompleteSound::WhenDisabled() { LevelTrackerEvents::OnLevelComplete.Unsubscribe<&LevelCompleteSound::PlaySound>(this); }

void LevelCompleteSound::PlaySound() { _audio->Play(); }
