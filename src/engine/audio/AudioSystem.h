#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <vector>

#include "engine/core/Engine.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

// The sound output every AudioSource plays through: the default sound device, or a loopback
// output that mixes only when asked (tests, recording a run to a file). Without an open output the
// sources keep their state and make no sound. One lives at a time; as an engine service it brings
// the sources up to date once per frame, after the game's steps.
class AudioSystem : public EngineService {
public:
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    // The default device. False when there is none: the game runs silent and says so once in the log.
    bool OpenDevice();
    // The same, opened on a thread of its own so that the caller goes on (a sound server can take
    // a while to answer); taken up at the first Update after it has opened, where the sources start
    // sounding (OpenDevice waits for it). Where there are no threads (a browser page) it opens at the
    // second Update, after the first frame is drawn: its opening and the clips' decoding would hold
    // that frame back, and the browser keeps the sound off until the player's first tap anyway.
    void OpenDeviceSoon();
    bool IsOpening() const { return _opening.valid() || _updatesBeforeOpening > 0; }
    // A loopback output of mono float samples at this rate; nothing plays until Mix is called.
    bool OpenLoopback(int sampleRate);
    void Close();
    bool IsOpen() const { return _device != nullptr; }
    bool IsLoopback() const { return _loopback; }
    int SampleRate() const { return _sampleRate; }
    // Counts opened outputs; a source or clip made for an older one makes itself again.
    std::uint64_t Generation() const { return _generation; }

    // Loopback only: mixes exactly this many frames, then brings the sources up to date.
    void Mix(float* out, int frames);
    std::vector<float> Mix(int frames);

    // Opens the same kind of output again and carries every source over: its clip, its place,
    // playing or paused. Done by itself when the device goes away (headphones unplugged).
    bool Reopen();

    // Replaces the device's own answer to "still connected?" (tests lose a loopback output with it).
    void SetConnectionProbe(std::function<bool()> probe) { _connected = std::move(probe); }

    // Silences everything, whatever the listener's volume says.
    void SetMuted(bool muted);
    bool Muted() const { return _muted; }
    // While suspended (window without focus) every playing source fades out and holds its place.
    void SetSuspended(bool suspended);
    bool Suspended() const { return _suspended; }

    // Applies the sources' settings, finishes their fades, notes where they are, and reopens a lost
    // device. Called once per frame; Mix calls it too.
    void Update();
    void Render() override { Update(); }

    // Mixes a gain change must last before a fade is complete: a loopback mix is synchronous,
    // a device mixes on its own thread and one mix may have started before the change.
    int MixesPerFade() const { return _loopback ? 1 : 2; }
    // The listener's gain as heard: its volume, or 0 while muted.
    float ListenerGain() const;
    void ApplyListener();

private:
    bool OpenOutput(bool loopback, int sampleRate);
    // Makes an opened device and its context the output (or closes them when the context failed).
    bool Adopt(ALCdevice_struct* device, ALCcontext_struct* context, bool loopback, int sampleRate);
    bool TakeOpened();  // the device opened on the side, or none
    void CloseOutput();

    struct Opened {
        ALCdevice_struct* device;
        ALCcontext_struct* context;
    };
    std::future<Opened> _opening;   // OpenDeviceSoon's, until taken up
    int _updatesBeforeOpening = 0;  // OpenDeviceSoon's without threads: the Update that opens it

    ALCdevice_struct* _device = nullptr;
    ALCcontext_struct* _context = nullptr;
    bool _loopback = false;
    int _sampleRate = 0;
    std::uint64_t _generation = 0;
    bool _muted = false;
    bool _suspended = false;
    bool _wantDevice = false;  // a device was asked for: keep trying to get one back
    double _nextRetry = 0.0;   // seconds of real time
    void* _render = nullptr;   // alcRenderSamplesSOFT
    std::function<bool()> _connected;
    AudioSystem* _previous = nullptr;
};

}  // namespace engine
