#pragma once
#include <cstdint>

namespace engine {

// The frame's clocks. Game time is scaled by the time scale; real time is not.
class Time {
public:
    // Frame time of the step being run: the scaled frame time in every-frame steps,
    // the fixed step length inside a fixed physics step. Zero while the time scale is 0.
    static float DeltaTime();
    // Real (wall or virtual-clock) seconds of this frame, whatever the time scale.
    static float UnscaledDeltaTime();
    // The same, exactly as the frame was given it (a recording plays it back to the bit).
    static double RealDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Seconds of game time since the engine started.
    static double GameTime();
    // Seconds of real time since the engine started.
    static double RealTime();
    static std::uint64_t FrameCount();
    static std::uint64_t FixedStepCount();
    static bool InFixedStep();

    struct State {
        float delta = 0.0f;
        float unscaledDelta = 0.0f;
        double realDelta = 0.0;
        float fixedDelta = 1.0f / 60.0f;
        float timeScale = 1.0f;
        double gameTime = 0.0;
        double realTime = 0.0;
        double fixedAccumulator = 0.0;
        std::uint64_t frameCount = 0;
        std::uint64_t fixedSteps = 0;
        bool inFixedStep = false;
    };
    static State& Current();
};

}  // namespace engine
