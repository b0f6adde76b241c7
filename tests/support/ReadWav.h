#pragma once
// Reads a WAV file back with SDL's own decoder, a second opinion on the game's writer.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace frogtest {

struct Wav {
    int rate = 0;  // 0: SDL could not read it
    int channels = 0;
    SDL_AudioFormat format = 0;
    std::vector<float> samples;  // 16-bit samples over 32767
};

inline Wav ReadWav(const std::string& path) {
    Wav w;
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return w;
    w.rate = spec.freq;
    w.channels = spec.channels;
    w.format = spec.format;
    if (spec.format == AUDIO_S16LSB) {
        w.samples.resize(len / 2);
        for (std::size_t i = 0; i < w.samples.size(); ++i) {
            std::int16_t v;
            std::memcpy(&v, buf + 2 * i, 2);
            w.samples[i] = static_cast<float>(v) / 32767.0f;
        }
    }
    SDL_FreeWAV(buf);
    return w;
}

}  // namespace frogtest
