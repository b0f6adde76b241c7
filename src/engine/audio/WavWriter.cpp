/*
 * Stores a buffer of samples as a one-channel 16-bit WAV through libsndfile, or only reports
 * failure when its header was not found at build time.
 */
#include "engine/audio/WavWriter.h"

#if __has_include(<sndfile.h>)
#include <sndfile.h>
#endif

namespace engine {

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error) {
#if !__has_include(<sndfile.h>)
    // The web build has no libsndfile.
    (void)path, (void)samples, (void)sampleRate;
    error = "this build cannot write WAV files";
    return false;
#else
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        error = sf_strerror(nullptr);
        return false;
    }
    // With one channel a frame is one sample, so the vector's size is the frame count.
    const sf_count_t n = static_cast<sf_count_t>(samples.size());
    const bool ok = sf_writef_float(f, samples.data(), n) == n;
    if (!ok) error = sf_strerror(f);
    // Closing can fail as well; an earlier write error keeps its own message.
    if (sf_close(f) != 0 && ok) {
        error = "cannot finish the file";
        return false;
    }
    return ok;
#endif
}

}  // namespace engine
