#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Registry.h"

namespace engine {

struct DecodedSound;
struct LoadContext;

class AudioClipLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decoded samples of one sound file, shared by every source that plays it.
// A file is decoded when a sound output first needs it, so silent runs never pay for it.
struct AudioClipData {
    std::string path;
    std::string fullPath;  // empty for clips made from samples
    mutable int channels = 1;
    mutable int sampleRate = 44100;
    mutable std::vector<std::int16_t> samples;  // interleaved
    // Decodes now if not yet done, or waits for the decode a worker has under way; a file that
    // fails is logged once and stays empty. On the game's thread.
    void Decode() const;
    // The decode itself, done once by whichever thread comes first while the others wait; logs nothing.
    void DecodeSamples() const;
    // Decoded (or failed), without waiting.
    bool Decoded() const { return _done.load(std::memory_order_acquire); }
    // How many clips have begun decoding so far, on every thread.
    static std::uint64_t DecodesDone();
    // Where the samples come from instead of the file (a clip made by code); true on success.
    std::function<bool(DecodedSound&)> decoder;
    // The sound device's copy, made on first play on each opened device.
    mutable unsigned buffer = 0;
    mutable std::uint64_t deviceGeneration = 0;
    ~AudioClipData();

private:
    friend class AudioClip;
    mutable std::once_flag _decodeOnce;
    mutable bool _failed = false;
    mutable bool _failureLogged = false;
    mutable std::atomic<bool> _done = false;
    mutable std::atomic<bool> _queued = false;  // handed to the decode queue
};

// A handle to a decoded clip; empty means "no clip". Cheap to copy; equal when it names the same data.
class AudioClip {
public:
    AudioClip() = default;
    // Finds an OGG Vorbis file under the asset root (or in the cache); with a sound output open it
    // is decoded on a worker thread from now on. Throws AudioClipLoadError.
    static AudioClip Load(const std::string& assetPath);
    // A clip of the given samples (tests, generated sounds).
    static AudioClip FromSamples(std::vector<std::int16_t> samples, int sampleRate, int channels = 1,
                                 std::string name = "samples");
    // A clip whose samples the decoder gives, on a worker thread like a file's (tests hold a decode back with it).
    static AudioClip FromDecoder(std::function<bool(DecodedSound&)> decoder, std::string name);

    explicit operator bool() const { return static_cast<bool>(_data); }
    bool operator==(const AudioClip& o) const { return _data == o._data; }

    const std::string& Path() const;
    int Channels() const;
    int SampleRate() const;
    // Sample frames (one per channel set).
    std::int64_t Frames() const;
    double Seconds() const;
    // Decoded: waits for the decode when it is not done.
    const AudioClipData* Data() const;
    // True when the samples are there (or the decode failed); else false, and the decode is under way
    // on a worker thread from now on. Never waits.
    bool Ready() const;

private:
    std::shared_ptr<const AudioClipData> _data;
};

template <>
struct FieldCodec<AudioClip> {
    // An asset path ("audio/jump.ogg") or null.
    static void Read(AudioClip& out, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace engine
