#include "game/audio/JumpSound.h"

#include "engine/core/SceneData.h"
#include "game/core/GameEvents.h"

static engine::Registration<JumpSound> reg("JumpSound");

void JumpSound::WhenEnabled() { FrogMoverEvents::OnJump.Subscribe<&JumpSound::PlaySound>(this); }

void JumpSound::WhenDisabled() { FrogMoverEvents::OnJump.Unsubscribe<&JumpSound::PlaySound>(this); }

void JumpSound::PlaySound(engine::Vector2) { EventSoundPlayer::PlaySound(); }
