/*
 * Looks the audio source up once at creation, for PlaySound to reuse.
 */
#include "game/audio/EventSoundPlayer.h"

#include "engine/audio/AudioSource.h"

void EventSoundPlayer::AtCreation() { _audioSource = GetComponent<engine::AudioSource>(); }

void EventSoundPlayer::PlaySound() { _audioSource->Play(); }
