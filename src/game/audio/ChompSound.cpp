#include "game/audio/ChompSound.h"

#include "engine/core/SceneData.h"
#include "game/core/GameEvents.h"

static engine::Registration<ChompSound> reg("ChompSound");

void ChompSound::WhenEnabled() { FrogMoverEvents::OnFall.Subscribe<&ChompSound::PlaySound>(this); }

void ChompSound::WhenDisabled() { FrogMoverEvents::OnFall.Unsubscribe<&ChompSound::PlaySound>(this); }

void ChompSound::PlaySound(engine::Vector2) { EventSoundPlayer::PlaySound(); }
