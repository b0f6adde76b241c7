/*
 * Slows and restores the game by writing the time scale, the physics step and sound pitches from
 * values noted beforehand. AtCreation has to run first, at normal speed, since it notes the fixed
 * step and, unless IgnoreAudio is set, the pitch of each source it finds. StartSlowMo and
 * StopSlowMo then work from those notes.
 */
#include "game/slowmo/SlowMoToggler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace tavlo::slowmo {

static engine::Registration<SlowMoToggler> reg("tavlo.slowmo.SlowMoToggler", [](auto& t) {
    t.Field("IgnoreAudio", &SlowMoToggler::IgnoreAudio)
        .Field("IsLog", &SlowMoToggler::IsLog)
        .Operation("StartSlowMo", &SlowMoToggler::StartSlowMo)
        .Operation("StopSlowMo", &SlowMoToggler::StopSlowMo);
});

void SlowMoToggler::AtCreation() {
    if (!Instance.Claim(*this)) return;
    _origFixedDeltaTime = engine::Time::FixedDeltaTime();
    InitPitchMap();
    if (IsLog) engine::Log::Warning("IsLog flag is on");
}

void SlowMoToggler::InitPitchMap() {
    _pitchMap.clear();
    if (IgnoreAudio) return;
    for (engine::AudioSource* s : engine::Engine::Current().FindObjectsOfType<engine::AudioSource>())
        _pitchMap.emplace(s, Known{s, s->Pitch});
}

void SlowMoToggler::StartSlowMo() {
    engine::Time::SetTimeScale(SlowDownFactor);
    // Shrinking the step with the time scale keeps the number of physics steps per real second: a
    // step of 0.02 becomes 0.005 while game time runs at a quarter.
    engine::Time::SetFixedDeltaTime(_origFixedDeltaTime * SlowDownFactor);
    SlowMoPitch();
    if (IsLog) engine::Log::Warning("Starting SlowMo");
}

void SlowMoToggler::StopSlowMo() {
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(_origFixedDeltaTime);
    ResetPitch();
    if (IsLog) engine::Log::Warning("Stoping SlowMo");
}

void SlowMoToggler::RegisterNewSound(engine::AudioSource* audioSource) {
    if (!audioSource) return;
    auto it = _pitchMap.find(audioSource);
    // A live source already in the map keeps its first noted pitch. Noting it again during slow
    // motion would store the slowed value, 0.25 for a normal pitch of 1, and ResetPitch would then
    // restore that.
    if (it == _pitchMap.end())
        _pitchMap.emplace(audioSource, Known{audioSource, audioSource->Pitch});
    else if (!it->second.source)  // a new source where a destroyed one was
        it->second = Known{audioSource, audioSource->Pitch};
}

void SlowMoToggler::SlowMoPitch() {
    // A source destroyed since it was noted is skipped.
    for (auto& [key, known] : _pitchMap)
        if (known.source) known.source->Pitch = known.pitch * SlowDownFactor;
}

void SlowMoToggler::ResetPitch() {
    for (auto& [key, known] : _pitchMap)
        if (known.source) known.source->Pitch = known.pitch;
}

}  // namespace tavlo::slowmo
