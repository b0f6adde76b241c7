#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The shared random source. Each new engine seeds it (the run's --seed N, or DefaultSeed), so a run
// repeats exactly and a test's draws do not depend on the tests that ran before it.
class Random {
public:
    static constexpr std::uint64_t DefaultSeed = 0x5eedULL;
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // Uniform in [min, max]; both ends can occur.
    static float Range(float min, float max);
    // Uniform in [min, max); max never occurs. Returns min when max <= min.
    static int Range(int min, int max);
    // Uniform in [0, 1].
    static float Value();
    // A copy of the shared source as it stands: it gives the draws the source will give next.
    static std::mt19937_64 Snapshot();

private:
    static std::mt19937_64& Engine();
};

// The game's own mapping of a generator's raw draws to ranges. std::uniform_*_distribution map them
// differently in each C++ library, so a seed would not give the same game natively and in the browser.

// Uniform in [min, max) from the given generator, exactly as Random::Range(int, int) draws.
int RandomRange(std::mt19937_64& generator, int min, int max);
// Uniform in [0, n) for n > 0 (0 for n == 0): the high word of draw * n, drawn again in the rare case
// that would favour some values (Lemire's method, which libstdc++ uses too).
std::uint64_t RandomBelow(std::mt19937_64& generator, std::uint64_t n);
// Uniform in [0, 1) from one 32-bit draw: bits / 2^32 in float, kept below 1 where float rounds up to it.
float RandomUnit(std::uint32_t bits);
inline float RandomUnit(std::mt19937& generator) { return RandomUnit(static_cast<std::uint32_t>(generator())); }

// A small, fast generator for what only looks random (particle bursts): PCG32 (O'Neill), eight bytes
// of state, so seeding it for each burst costs nothing, unlike a Mersenne twister's 2.5 KB.
class EffectRandom {
public:
    using result_type = std::uint32_t;
    explicit EffectRandom(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed) {
        _state = 0;
        (*this)();
        _state += seed;
        (*this)();
    }
    std::uint32_t operator()() {
        const std::uint64_t old = _state;
        _state = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
    }
    static constexpr std::uint32_t min() { return 0; }
    static constexpr std::uint32_t max() { return UINT32_MAX; }

private:
    std::uint64_t _state = 0;
};
inline float RandomUnit(EffectRandom& generator) { return RandomUnit(generator()); }

}  // namespace engine
