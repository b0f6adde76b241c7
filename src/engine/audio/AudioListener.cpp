/*
 * Keeps one volume for the whole program, clamped to 0..1, and applies it at once when an audio
 * system exists.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
float listenerVolume = 1.0f;
}

void AudioListener::SetVolume(float volume) {
    listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioSystem* system = AudioSystem::Current()) system->ApplyListener();
}

float AudioListener::Volume() { return listenerVolume; }

}  // namespace engine
