#include "engine/core/Time.h"

namespace engine {

Time::State& Time::Current() {
    static State state;
    return state;
}

float Time::DeltaTime() { return Current().inFixedStep ? Current().fixedDelta : Current().delta; }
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
