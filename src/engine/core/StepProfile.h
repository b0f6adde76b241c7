#pragma once
#include <chrono>

namespace engine {

// Opt-in timers for benchmarks: how much of the fixed steps is Box2D's own step. Off (the default)
// they cost a branch per step.
struct StepProfile {
    static inline bool on = false;
    static inline double fixedSeconds = 0.0;  // whole fixed steps: components, physics, reports
    static inline double box2dSeconds = 0.0;  // inside b2World::Step
    static void Reset() { fixedSeconds = box2dSeconds = 0.0; }
    static double Now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace engine
