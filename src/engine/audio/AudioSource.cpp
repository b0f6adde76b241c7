/*
 * Plays one clip through one OpenAL source. _state is what the game asked for and _voice is what
 * the OpenAL source is doing; Sync brings the second in line with the first, and Play, Pause,
 * UnPause and Stop change the state and then call it. Advance goes the other way: it reads the
 * position, notices the end of a clip and completes fades. Sources and buffers belong to one
 * opened output, told apart by its generation, while state and offset outlast it.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/FieldCodecs.h"

namespace engine {

static Registration<AudioSource> reg("AudioSource", [](auto& t) {
    t.Field("Clip", &AudioSource::Clip)
        .Field("Volume", &AudioSource::Volume)
        .Unit("0..1")
        .Field("Pitch", &AudioSource::Pitch)
        .Unit("factor")
        .Field("Loop", &AudioSource::Loop)
        .Field("PlayOnAwake", &AudioSource::PlayOnAwake)
        .Operation("Play", &AudioSource::Play)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause)
        .Operation("Stop", &AudioSource::Stop)
        .Repeatable();
});

namespace {
// Plain pointers, not owned: the constructor adds each source and the destructor removes it.
std::vector<AudioSource*>& Live() {
    static std::vector<AudioSource*> live;
    return live;
}

AudioSystem* OpenSystem() {
    AudioSystem* s = AudioSystem::Current();
    return s && s->IsOpen() ? s : nullptr;
}

// The device's copy of a clip, made once per opened output.
unsigned BufferOf(const AudioClipData& clip, std::uint64_t generation) {
    if (clip.buffer && clip.deviceGeneration == generation) return clip.buffer;
    // A number from an earlier output is forgotten, not deleted, because this output may use it
    // for something else.
    clip.buffer = 0;
    if (clip.samples.empty() || (clip.channels != 1 && clip.channels != 2)) return 0;
    // Clears any older error, so that the check below sees only those of this upload.
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        if (b) alDeleteBuffers(1, &b);
        return 0;
    }
    clip.buffer = b;
    clip.deviceGeneration = generation;
    return b;
}
}  // namespace

const std::vector<AudioSource*>& AudioSource::All() { return Live(); }

AudioSource::AudioSource() { Live().push_back(this); }

AudioSource::~AudioSource() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    DropVoice();
}

void AudioSource::WhenEnabled() {
    // Only the first enabling plays; switching the source off and on again does not restart it.
    if (PlayOnAwake && !_awake) {
        _awake = true;
        Play();
    }
}

void AudioSource::Play() {
    _state = Clip ? State::Playing : State::Stopped;
    _offset = 0;
    // Set to Idle even when already playing: from Playing, Sync would only adjust the gain and the
    // clip would not start over.
    if (_id && _voice != Voice::Idle) alSourceStop(_id);
    _voice = Voice::Idle;
    Sync();
}

void AudioSource::Pause() {
    if (_state != State::Playing) return;
    _state = State::Paused;
    Sync();
}

void AudioSource::UnPause() {
    if (_state != State::Paused) return;
    _state = State::Playing;
    Sync();
}

void AudioSource::Stop() {
    _state = State::Stopped;
    _offset = 0;
    Sync();
}

bool AudioSource::IsSounding() const {
    // A voice that is fading out does not count as sounding.
    if (!_id || _voice != Voice::Playing || !OpenSystem()) return false;
    ALint st = AL_STOPPED;
    alGetSourcei(_id, AL_SOURCE_STATE, &st);
    return st == AL_PLAYING;
}

std::int64_t AudioSource::SampleOffset() const {
    // Without a voice the last known offset stands in, which is where playing would resume.
    if (!_id || _voice == Voice::Idle || !OpenSystem()) return _offset;
    ALint off = 0;
    alGetSourcei(_id, AL_SAMPLE_OFFSET, &off);
    return off;
}

float AudioSource::Gain() const { return std::clamp(Volume, 0.0f, 1.0f); }

bool AudioSource::Audible() const {
    AudioSystem* s = AudioSystem::Current();
    // Suspending leaves _state alone, so a playing source carries on by itself at a Sync after the
    // suspension ends.
    return _state == State::Playing && !(s && s->Suspended());
}

bool AudioSource::EnsureVoice() {
    AudioSystem* system = OpenSystem();
    if (!system) return false;
    // After a change of output a new source is made. _offset is kept, so a source that was playing
    // continues from its last known position.
    if (_id && _generation == system->Generation()) return true;
    _id = 0;
    _bound = nullptr;
    _voice = Voice::Idle;
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return false;
    _id = id;
    _generation = system->Generation();
    // Placed relative to the listener, so at the default position the sound stays centred wherever
    // the listener is.
    alSourcei(_id, AL_SOURCE_RELATIVE, AL_TRUE);
    return true;
}

void AudioSource::DropVoice() {
    AudioSystem* system = OpenSystem();
    // An id from an earlier output is only forgotten, never deleted on the current one.
    if (_id && system && _generation == system->Generation()) {
        alSourceStop(_id);
        alDeleteSources(1, &_id);
    }
    _id = 0;
    _bound = nullptr;
    _voice = Voice::Idle;
}

void AudioSource::Sync() {
    if (!EnsureVoice()) return;
    // A device plays on while a clip decodes, so no frame waits for it: the source starts once the
    // clip is ready, at a later update. A loopback output mixes on demand, exactly: it waits.
    if (Clip && !AudioSystem::Current()->IsLoopback() && !Clip.Ready()) {
        if (_voice != Voice::Idle) alSourceStop(_id);  // what played before is cut, as by Play
        _voice = Voice::Idle;
        // _state stays Playing, which is what lets a later Sync start the clip.
        return;
    }
    const std::uint64_t generation = _generation;
    const AudioClipData* want = Clip ? Clip.Data() : nullptr;
    // The second test catches a clip whose buffer was made for another output and has to be
    // uploaded again.
    if (want != _bound || (want && want->deviceGeneration != generation)) {
        if (_voice != Voice::Idle) {
            // A new clip without Play: like a record changed on a turntable, it stops.
            alSourceStop(_id);
            _voice = Voice::Idle;
            _state = State::Stopped;
            _offset = 0;
        }
        // OpenAL refuses a new buffer on a source that is playing or paused, so the stop above
        // must come first. After Play the voice is already Idle, and the new clip goes on to start
        // below.
        alSourcei(_id, AL_BUFFER, want ? static_cast<ALint>(BufferOf(*want, generation)) : 0);
        _bound = want;
    }
    // A pitch of zero or less is not passed on; the source keeps the last one.
    if (Pitch > 0.0f) alSourcef(_id, AL_PITCH, Pitch);
    alSourcei(_id, AL_LOOPING, Loop ? AL_TRUE : AL_FALSE);

    const bool audible = Audible();
    switch (_voice) {
        case Voice::Idle:
            if (audible) {
                // Nothing to play, as with no clip or a failed decode: the request is dropped
                // instead of being repeated at every Sync.
                if (!_bound || !_bound->buffer) {
                    _state = State::Stopped;
                    break;
                }
                alSourcef(_id, AL_GAIN, Gain());
                // Seeking only from a rewound source: the browser's OpenAL fails on a seek in a
                // stopped one, and a stopped source plays from the start anyway.
                alSourceRewind(_id);
                if (_offset > 0) alSourcei(_id, AL_SAMPLE_OFFSET, static_cast<ALint>(_offset));
                alSourcePlay(_id);
                _voice = Voice::Playing;
            }
            break;
        case Voice::Playing:
            if (audible) {
                alSourcef(_id, AL_GAIN, Gain());
            } else if (_state == State::Stopped) {
                alSourceStop(_id);
                _voice = Voice::Idle;
            } else {
                // Fade over the next mix, then pause where the fade ended.
                alSourcef(_id, AL_GAIN, 0.0f);
                // The fade is measured from here by Advance, which counts how often the offset
                // moves on.
                _fadeMark = SampleOffset();
                _fadeMixes = 0;
                _voice = Voice::FadingOut;
            }
            break;
        case Voice::FadingOut:
        case Voice::Held:
            if (audible) {
                // A held voice keeps its faded gain: playing it again ramps up from silence.
                alSourcef(_id, AL_GAIN, Gain());
                // A voice still fading has not stopped running, so restoring its gain is enough; a
                // held one was paused and resumes where it stood.
                if (_voice == Voice::Held) alSourcePlay(_id);
                _voice = Voice::Playing;
            } else if (_state == State::Stopped) {
                alSourceStop(_id);
                _voice = Voice::Idle;
            }
            break;
    }
}

// Must be called repeatedly while a voice is active: without it a finished clip stays Playing and
// a fade never ends in a pause.
void AudioSource::Advance() {
    AudioSystem* system = OpenSystem();
    if (!_id || !system || _generation != system->Generation()) return;
    if (_voice != Voice::Playing && _voice != Voice::FadingOut) return;
    ALint st = AL_STOPPED;
    alGetSourcei(_id, AL_SOURCE_STATE, &st);
    // Holds during a fade as well: a clip that ends while fading out becomes Stopped, not Paused.
    if (st == AL_STOPPED) {
        // The clip played to its end.
        _voice = Voice::Idle;
        _state = State::Stopped;
        _offset = 0;
        return;
    }
    const std::int64_t off = SampleOffset();
    _offset = off;
    if (_voice == Voice::FadingOut) {
        // A changed offset shows that the device has mixed, so several calls between two mixes
        // count once. With two mixes per fade and a mark of 1000, offsets of 1000, 1512 and 2024
        // give counts of 0, 1 and 2, and the last one pauses.
        if (off != _fadeMark) {
            _fadeMark = off;
            ++_fadeMixes;
        }
        if (_fadeMixes >= system->MixesPerFade()) {
            alSourcePause(_id);
            _voice = Voice::Held;
            // Read again, because the device may have played on between the first reading and the
            // pause.
            _offset = SampleOffset();
        }
    }
}

}  // namespace engine
