#include "engine/audio/VorbisDecoder.h"

#include <cstdlib>

// stb_vorbis is one C file in a header; it builds the same for the desktop and the web.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine {

bool DecodeVorbis(const std::vector<unsigned char>& bytes, DecodedSound& out) {
    if (bytes.empty()) return false;
    int channels = 0, rate = 0;
    short* data = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &data);
    if (frames < 0 || !data || channels <= 0) {
        std::free(data);
        return false;
    }
    out.channels = channels;
    out.sampleRate = rate;
    out.samples.assign(data, data + static_cast<std::size_t>(frames) * channels);
    std::free(data);
    return true;
}

}  // namespace engine
