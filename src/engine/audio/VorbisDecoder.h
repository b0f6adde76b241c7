#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;  // interleaved
};

// Decodes a whole OGG Vorbis file held in memory. False when it is not one.
bool DecodeVorbis(const std::vector<unsigned char>& bytes, DecodedSound& out);

}  // namespace engine
