#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// Plays one clip at a time through the AudioSystem. The fields are applied at once by the
// operations below and otherwise once per frame. Pause and resume fade over one mix of the
// output instead of cutting the wave, so neither clicks; the place in the clip is kept.
class AudioSource : public Component {
public:
    AudioClip Clip;            // what Play plays
    float Volume = 1.0f;       // 0..1
    float Pitch = 1.0f;        // playback rate and pitch, 1 normal (above 0)
    bool Loop = false;         // start over at the end
    bool PlayOnAwake = false;  // play from the start when first enabled

    AudioSource();
    ~AudioSource() override;

    // From the start of Clip, cutting whatever played.
    void Play();
    // Holds the place; a source that is not playing is left as it is.
    void Pause();
    // Goes on from the held place; a source that is not paused is left as it is.
    void UnPause();
    void Stop();

    bool IsPlaying() const { return _state == State::Playing; }
    bool IsPaused() const { return _state == State::Paused; }
    // The output is playing the clip now (not while the clip is still being decoded, nor without an output).
    bool IsSounding() const;
    // The sample frame of Clip that plays next (0 without an output).
    std::int64_t SampleOffset() const;

    void WhenEnabled() override;

    // Every live source, for the AudioSystem.
    static const std::vector<AudioSource*>& All();

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    enum class Voice { Idle, Playing, FadingOut, Held };

    bool EnsureVoice();
    void DropVoice();
    void Sync();     // fields and the wanted state onto the voice
    void Advance();  // after mixing: fades, the end of a clip, the place
    float Gain() const;
    bool Audible() const;

    State _state = State::Stopped;
    Voice _voice = Voice::Idle;
    unsigned _id = 0;
    std::uint64_t _generation = 0;
    const AudioClipData* _bound = nullptr;
    std::int64_t _offset = 0;     // last place seen, carried over when the output reopens
    std::int64_t _fadeMark = -1;  // place at the last mix seen during a fade-out
    int _fadeMixes = 0;
    bool _awake = false;
};

}  // namespace engine
