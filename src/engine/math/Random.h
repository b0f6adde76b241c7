#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The shared random source. Seeded once per run (--seed N) so a run repeats exactly.
class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // Uniform in [min, max]; both ends can occur.
    static float Range(float min, float max);
    // Uniform in [min, max); max never occurs. Returns min when max <= min.
    static int Range(int min, int max);
    // Uniform in [0, 1].
    static float Value();

private:
    static std::mt19937_64& Engine();
};

}  // namespace engine
