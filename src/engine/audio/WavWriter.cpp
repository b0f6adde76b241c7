/*
 * Turns mono float samples into a 16-bit PCM WAV file. WriteWav checks the rate and length, builds
 * header and samples in one byte vector through the Put helpers, and only then opens the path, so
 * rejected input leaves an existing file untouched. A failure returns false with its reason in
 * error.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace engine {
namespace {

// Low byte first, as RIFF requires, whatever the host's byte order: 0x1234 becomes 34 12.
void Put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>((v >> shift) & 0xff));
}

// Takes exactly four characters and no terminator, so "fmt " needs its trailing space.
void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Rounded and clipped to the 16-bit range; NaN is silence.
std::int16_t ToPcm16(float x) {
    // Only NaN differs from itself; clamp would let it through to lround, whose result is then
    // unspecified.
    if (!(x == x)) return 0;
    const float clipped = std::clamp(x, -1.0f, 1.0f);
    // 0.5 gives 16383.5 and rounds to 16384; -1 gives -32767, so -32768 never occurs.
    return static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
}

}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error) {
    constexpr std::uint16_t Channels = 1, Bits = 16, BlockAlign = Channels * Bits / 8;
    constexpr std::uint32_t HeaderAfterSize = 36;  // the RIFF size counts everything after its own field
    if (sampleRate <= 0) {
        error = "the sample rate must be positive";
        return false;
    }
    // Dividing the limit keeps the check itself from overflowing; up to 2147483629 samples pass.
    if (samples.size() > (std::numeric_limits<std::uint32_t>::max() - HeaderAfterSize) / BlockAlign) {
        error = "too long for a WAV file";
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * BlockAlign);
    std::vector<unsigned char> bytes;
    // The extra 8 bytes are the RIFF tag and its size field.
    bytes.reserve(HeaderAfterSize + 8 + dataBytes);
    PutTag(bytes, "RIFF");
    Put32(bytes, HeaderAfterSize + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, Channels);
    Put32(bytes, static_cast<std::uint32_t>(sampleRate));
    Put32(bytes, static_cast<std::uint32_t>(sampleRate) * BlockAlign);
    Put16(bytes, BlockAlign);
    Put16(bytes, Bits);
    PutTag(bytes, "data");
    Put32(bytes, dataBytes);
    for (float s : samples) Put16(bytes, static_cast<std::uint16_t>(ToPcm16(s)));

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    // A full disk or a file size limit shows at the write or at the close: either is a failure.
    if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size() || std::fflush(f.get()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // release keeps the deleter from closing the file a second time.
    if (std::fclose(f.release()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine
