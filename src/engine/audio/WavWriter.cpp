#include "engine/audio/WavWriter.h"

#include <sndfile.h>

namespace engine {

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        error = sf_strerror(nullptr);
        return false;
    }
    const sf_count_t n = static_cast<sf_count_t>(samples.size());
    const bool ok = sf_writef_float(f, samples.data(), n) == n;
    if (!ok) error = sf_strerror(f);
    if (sf_close(f) != 0 && ok) {
        error = "cannot finish the file";
        return false;
    }
    return ok;
}

}  // namespace engine
