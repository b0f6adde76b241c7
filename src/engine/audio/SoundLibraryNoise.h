#pragma once

namespace engine {

// Keeps the sound libraries' own error lines off stderr: on a machine without a sound card ALSA and
// OpenAL Soft write a dozen lines at every try to open the default device, before (and, with the
// retries, after) the game's one warning, which says all a player needs. A level the user sets in
// ALSOFT_LOGLEVEL is kept. Call Quiet on the main thread before the first OpenAL call.
class SoundLibraryNoise {
public:
    static void Quiet();
};

}  // namespace engine
