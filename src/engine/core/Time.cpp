#include "engine/core/Time.h"

namespace engine {

Time::State& Time::Current() {
    static State state;
    return state;
}

float Time::DeltaTime() {
    const State& t = Current();
    if (t.inFixedStep) return t.fixedDelta;
    // The frame's delta is taken before its fixed steps; one of them may stop time (a freeze),
    // and from then on no game time passes, in the rest of this frame either.
    return t.timeScale > 0.0f ? t.delta : 0.0f;
}
float Time::UnscaledDeltaTime() { return Current().unscaledDelta; }
double Time::RealDeltaTime() { return Current().realDelta; }
float Time::FixedDeltaTime() { return Current().fixedDelta; }
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0.0f) Current().fixedDelta = seconds;
}
float Time::TimeScale() { return Current().timeScale; }
void Time::SetTimeScale(float scale) { Current().timeScale = scale < 0.0f ? 0.0f : scale; }
double Time::GameTime() { return Current().gameTime; }
double Time::RealTime() { return Current().realTime; }
std::uint64_t Time::FrameCount() { return Current().frameCount; }
std::uint64_t Time::FixedStepCount() { return Current().fixedSteps; }
bool Time::InFixedStep() { return Current().inFixedStep; }

}  // namespace engine
