/*
 * Loads sound clips and decodes each at most once. Load checks only that the file starts like an
 * Ogg file and returns a handle to shared data; the samples follow when a worker or the first
 * caller that needs them runs the decode. A once-flag lets one thread decode while others wait,
 * and an atomic flag set last lets Ready look without waiting.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include <fstream>
#include <map>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/DecodeQueue.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/core/Assets.h"
#include "engine/core/FieldCodecs.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Holds a share of each loaded clip, so its samples stay after the last handle is gone. It has no
// lock, so Load must not run on two threads at once.
std::map<std::string, std::shared_ptr<const AudioClipData>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClipData>, std::less<>> cache;
    return cache;
}

std::vector<unsigned char> ReadAll(const std::string& path) {
    // Opened at the end, so the position is the file's size. A missing, empty or unreadable file
    // gives an empty list.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}
}  // namespace

AudioClipData::~AudioClipData() {
    AudioSystem* system = AudioSystem::Current();
    // A buffer number means something only on the output that made it; on a later one it could
    // belong to another clip.
    if (buffer && system && system->IsOpen() && system->Generation() == deviceGeneration) alDeleteBuffers(1, &buffer);
}

void AudioClipData::Decode() const {
    DecodeSamples();
    // The flag can be read without a lock here, as DecodeSamples returns only once the decode is
    // over.
    if (_failed && !_failureLogged) {
        _failureLogged = true;
        Log::Error("Cannot decode audio clip '" + fullPath + "'");
    }
}

namespace {
std::atomic<std::uint64_t> decodesDone = 0;  // decodes begun, by every thread
}  // namespace

// Relaxed is enough for a bare count that guards no other data.
std::uint64_t AudioClipData::DecodesDone() { return decodesDone.load(std::memory_order_relaxed); }

void AudioClipData::DecodeSamples() const {
    std::call_once(_decodeOnce, [this] {
        decodesDone.fetch_add(1, std::memory_order_relaxed);
        DecodedSound sound;
        if (decoder ? !decoder(sound) : !DecodeVorbis(ReadAll(fullPath), sound)) {
            _failed = true;
        } else {
            channels = sound.channels;
            sampleRate = sound.sampleRate;
            samples = std::move(sound.samples);
        }
        // Last, and with release order: a thread that sees Decoded() return true also sees the
        // samples and format written above. A failed decode sets it too, so nobody waits for it or
        // tries again.
        _done.store(true, std::memory_order_release);
    });
}

AudioClip AudioClip::Load(const std::string& assetPath) {
    auto& cache = Cache();
    // By the file, not the asset name: the same name under another asset folder is another clip.
    std::string fullPath = AssetPath(assetPath);
    if (auto it = cache.find(fullPath); it != cache.end()) {
        AudioClip c;
        c._data = it->second;
        return c;
    }
    auto data = std::make_shared<AudioClipData>();
    data->path = assetPath;
    data->fullPath = std::move(fullPath);
    std::ifstream in(data->fullPath, std::ios::binary);
    char magic[4] = {};
    // Thrown before the clip is cached, so a later Load looks at the file again. A file damaged
    // further in passes here and fails in the decode.
    if (!in || !in.read(magic, 4) || std::string(magic, 4) != "OggS")
        throw AudioClipLoadError("Cannot read audio clip '" + data->fullPath + "' (an OGG Vorbis file)");
    cache.emplace(data->fullPath, data);
    AudioClip c;
    c._data = std::move(data);
    // With an output open the clip is needed soon: decoded meanwhile on a worker, not at the first
    // play. Without workers (a page) the sound's updates decode such clips one at a time (AudioSystem::
    // Update), so that a clip first played in a level is ready and no frame of play waits for it.
    if (AudioSystem* system = AudioSystem::Current(); system && (system->IsOpen() || system->IsOpening())) {
        // Ready is called to put the clip in the queue; its answer does not matter. Without
        // workers it would decode on the spot, hence the direct Add.
        if (DecodeQueue::Shared().HasWorkers())
            c.Ready();
        else
            DecodeQueue::Shared().Add(c._data);
    }
    return c;
}

AudioClip AudioClip::FromSamples(std::vector<std::int16_t> samples, int sampleRate, int channels, std::string name) {
    auto data = std::make_shared<AudioClipData>();
    data->path = std::move(name);
    // Uses up the once-flag: otherwise the first Data() would try to decode from the empty file
    // path and mark the clip as failed.
    std::call_once(data->_decodeOnce, [] {});
    data->_done = true;
    data->channels = channels;
    data->sampleRate = sampleRate;
    data->samples = std::move(samples);
    AudioClip c;
    c._data = std::move(data);
    return c;
}

AudioClip AudioClip::FromDecoder(std::function<bool(DecodedSound&)> decoder, std::string name) {
    auto data = std::make_shared<AudioClipData>();
    data->path = std::move(name);
    data->decoder = std::move(decoder);
    AudioClip c;
    c._data = std::move(data);
    return c;
}

bool AudioClip::Ready() const {
    // No clip counts as ready, since there is nothing to wait for.
    if (!_data || _data->Decoded()) return true;
    DecodeQueue& queue = DecodeQueue::Shared();
    if (!queue.HasWorkers()) {
        _data->Decode();  // no threads (a page): decoded where it is first needed
        return true;
    }
    // The exchange lets only the first caller add the clip, however often Ready is asked.
    if (!_data->_queued.exchange(true)) queue.Add(_data);
    return _data->Decoded();
}

const std::string& AudioClip::Path() const {
    static const std::string none;
    return _data ? _data->path : none;
}

const AudioClipData* AudioClip::Data() const {
    if (_data) _data->Decode();
    return _data.get();
}

int AudioClip::Channels() const { return _data ? Data()->channels : 0; }
int AudioClip::SampleRate() const { return _data ? Data()->sampleRate : 0; }
std::int64_t AudioClip::Frames() const {
    if (!_data) return 0;
    const AudioClipData* d = Data();
    // Samples are interleaved: 88200 of them in stereo are 44100 frames, which at a rate of 44100
    // last one second.
    return d->channels > 0 ? static_cast<std::int64_t>(d->samples.size()) / d->channels : 0;
}
double AudioClip::Seconds() const {
    return _data && SampleRate() > 0 ? static_cast<double>(Frames()) / SampleRate() : 0.0;
}

void FieldCodec<AudioClip>::Read(AudioClip& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = AudioClip();
        return;
    }
    if (!j.is_string()) ctx.Fail("expected an audio clip path (\"audio/name.ogg\") or null");
    try {
        out = AudioClip::Load(j.get<std::string>());
    } catch (const AudioClipLoadError& e) {
        // Passed on through the context, so the message also names the field being read.
        ctx.Fail(e.what());
    }
}

}  // namespace engine
