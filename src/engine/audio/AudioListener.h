#pragma once

namespace engine {

// The one listener of every audio source: its volume scales all sound (0 is silence, 1 full).
class AudioListener {
public:
    static void SetVolume(float volume);
    static float Volume();
};

}  // namespace engine
