#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>  // the loopback device (not in the browser's OpenAL)
#endif

#include <chrono>
#include <system_error>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/BrowserAudio.h"
#include "engine/audio/DecodeQueue.h"
#include "engine/audio/SoundLibraryNoise.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// The newest system is the current one and restores the one before it when destroyed, so nested
// systems must end in reverse order.
AudioSystem* current = nullptr;
// Counted across every AudioSystem, so a clip's buffer from an output that is gone is never taken for one of the new output.
std::uint64_t generations = 0;

double WallSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

constexpr double RetrySeconds = 2.0;  // real time between tries to get a lost device back

void TellNoDevice();
}  // namespace

AudioSystem::AudioSystem() : _previous(current) {
    current = this;
    SoundLibraryNoise::Quiet();
}

AudioSystem::~AudioSystem() {
    // Closed while still current: the sources look up the current system to decide whether their
    // ids can be deleted.
    Close();
    current = _previous;
}

AudioSystem* AudioSystem::Current() { return current; }

namespace {
void TellNoDevice() {
    static bool told = false;
    if (!told) {
        told = true;
        Log::Warning("No sound device could be opened: the game runs silent");
    }
}
}  // namespace

// Waits for an opening already under way instead of starting a second. After a failure _wantDevice
// stays true, so Update keeps trying.
bool AudioSystem::OpenDevice() {
    _wantDevice = true;
    if (_opening.valid() ? TakeOpened() : OpenOutput(false, 0)) return true;
    TellNoDevice();
    return false;
}

void AudioSystem::OpenDeviceSoon() {
    if (_device || IsOpening()) return;
    _wantDevice = true;
    if (std::thread::hardware_concurrency() > 1) {
        try {
            _opening = std::async(std::launch::async, [] {
                Opened o{alcOpenDevice(nullptr), nullptr};
                if (o.device) o.context = alcCreateContext(o.device, nullptr);
                return o;
            });
            return;
        } catch (const std::system_error&) {
            // no thread to be had: opened here and now
            OpenDevice();
            return;
        }
    }
    _updatesBeforeOpening = 2;
}

bool AudioSystem::TakeOpened() {
    // Blocks until the task is done and leaves _opening invalid, so each opening is taken up once.
    const Opened o = _opening.get();
    if (o.device) BrowserAudio::FollowPageRules();
    if (Adopt(o.device, o.context, false, 0)) return true;
    _nextRetry = WallSeconds() + RetrySeconds;
    return false;
}

bool AudioSystem::OpenLoopback(int sampleRate) {
    // Keeps Update from opening a real device if the loopback fails.
    _wantDevice = false;
    return OpenOutput(true, sampleRate);
}

bool AudioSystem::OpenOutput(bool loopback, int sampleRate) {
    _updatesBeforeOpening = 0;
    CloseOutput();
    ALCdevice* device = nullptr;
    std::vector<ALCint> attrs;
    if (loopback) {
#ifdef ALC_SOFT_loopback
        auto open =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        _render = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !_render) return false;
        device = open(nullptr);
        attrs = {ALC_FORMAT_CHANNELS_SOFT,
                 ALC_MONO_SOFT,
                 ALC_FORMAT_TYPE_SOFT,
                 ALC_FLOAT_SOFT,
                 ALC_FREQUENCY,
                 sampleRate,
                 0};
#else
        return false;
#endif
    } else {
        device = alcOpenDevice(nullptr);
        if (device) BrowserAudio::FollowPageRules();
    }
    if (!device) return false;
    return Adopt(device, alcCreateContext(device, attrs.empty() ? nullptr : attrs.data()), loopback, sampleRate);
}

// Takes over both handles: on failure they are released here, and the caller has nothing left to
// free.
bool AudioSystem::Adopt(ALCdevice* device, ALCcontext* context, bool loopback, int sampleRate) {
    if (!device) return false;
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    _device = device;
    _context = context;
    _loopback = loopback;
    ALCint rate = sampleRate;
    // A real device chooses its own rate; a loopback keeps the one asked for.
    if (!loopback) alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    _sampleRate = rate;
    // Must come before Update, whose Syncs compare generations to see that they need new OpenAL
    // sources.
    _generation = ++generations;
    // Every sound is heard as it is: no distance, no direction.
    alDistanceModel(AL_NONE);
    ApplyListener();
    Update();
    return true;
}

void AudioSystem::CloseOutput() {
    // An opening still under way is waited for and released, or its device would stay open with no
    // owner.
    if (_opening.valid()) {
        const Opened o = _opening.get();
        if (o.context) alcDestroyContext(o.context);
        if (o.device) alcCloseDevice(o.device);
    }
    if (!_device) return;
    // Voices go first, while their ids can still be deleted on this device.
    for (AudioSource* s : AudioSource::All()) s->DropVoice();
    // Clips still hold buffers of this device; they go with it.
    alcMakeContextCurrent(nullptr);
    // OpenAL wants a context destroyed before its device is closed.
    alcDestroyContext(_context);
    alcCloseDevice(_device);
    _device = nullptr;
    _context = nullptr;
}

void AudioSystem::Close() {
    _wantDevice = false;
    _updatesBeforeOpening = 0;
    CloseOutput();
}

bool AudioSystem::Reopen() {
    if (!_device && !_wantDevice) return false;
    // Places as they are now, if the output still answers; else those noted at the last update.
    if (_device)
        for (AudioSource* s : AudioSource::All())
            if (s->_id) s->_offset = s->SampleOffset();
    const bool loopback = _loopback;
    const int rate = _sampleRate;
    if (OpenOutput(loopback, rate)) return true;
    // A failure at 10.0 seconds puts the next try at 12.0.
    _nextRetry = WallSeconds() + RetrySeconds;
    return false;
}

void AudioSystem::Mix(float* out, int frames) {
    if (!_device || !_loopback || frames <= 0) return;
    // Synced before rendering so that changed fields are heard in this very block; the Update at
    // the end reads back places and fades.
    for (AudioSource* s : AudioSource::All()) s->Sync();
    ApplyListener();
#ifdef ALC_SOFT_loopback
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(_render)(_device, out, frames);
#else
    (void)out;
    (void)_render;
#endif
    Update();
}

std::vector<float> AudioSystem::Mix(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames > 0 ? frames : 0));
    Mix(out.data(), frames);
    return out;
}

void AudioSystem::SetMuted(bool muted) {
    _muted = muted;
    ApplyListener();
}

// Syncing at once starts the fades, but it is Advance that ends them in a pause, so Update has to
// keep running while suspended.
void AudioSystem::SetSuspended(bool suspended) {
    if (_suspended == suspended) return;
    _suspended = suspended;
    for (AudioSource* s : AudioSource::All()) s->Sync();
}

// Muting leaves the listener's volume as it is, so unmuting brings it back.
float AudioSystem::ListenerGain() const { return _muted ? 0.0f : AudioListener::Volume(); }

void AudioSystem::ApplyListener() {
    if (_device) alListenerf(AL_GAIN, ListenerGain());
}

void AudioSystem::Update() {
    if (_updatesBeforeOpening > 0) {
        if (--_updatesBeforeOpening == 0) OpenDevice();  // brought up to date as it opens
        return;
    }
    if (_opening.valid()) {
        // Taken up once it has opened: no frame waits for the sound server.
        if (_opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        if (!TakeOpened()) TellNoDevice();
        return;  // taken up: brought up to date already
    }
    if (!_device) {
        if (_wantDevice && WallSeconds() >= _nextRetry) Reopen();
        return;
    }
    bool connected = true;
    if (_connected) {
        connected = _connected();
    } else if (!_loopback) {
#ifdef ALC_CONNECTED  // the browser's OpenAL cannot tell
        ALCint c = ALC_TRUE;
        alcGetIntegerv(_device, ALC_CONNECTED, 1, &c);
        connected = c == ALC_TRUE;
#endif
    }
    if (!connected) {
        Log::Warning("The sound device went away; opening the default one again");
        if (!Reopen()) return;
    }
    ApplyListener();
    const std::uint64_t decodes = AudioClipData::DecodesDone();
    for (AudioSource* s : AudioSource::All()) {
        s->Sync();
        s->Advance();
    }
    // Without decode threads (a page) the clips loaded for later are decoded meanwhile, one an update
    // and only in one that decoded none for its sources: no single frame does much of it.
    if (AudioClipData::DecodesDone() == decodes) DecodeQueue::Shared().DecodeOneHere();
}

}  // namespace engine
