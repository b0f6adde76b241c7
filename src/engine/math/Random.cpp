/*
 * Draws from one process-wide Mersenne twister and maps its raw 64-bit output to floats and
 * integers. The shared draws form a single sequence, so one extra draw shifts what later callers
 * get until Seed restarts it.
 */
#include "engine/math/Random.h"

#include <cmath>

namespace engine {

namespace {
std::uint64_t g_seed = Random::DefaultSeed;
}

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(g_seed);
    return engine;
}

void Random::Seed(std::uint64_t seed) {
    g_seed = seed;
    Engine().seed(seed);
}

std::uint64_t Random::CurrentSeed() { return g_seed; }

float Random::Value() {
    // 24 bits over [0, 2^24 - 1] so that 0 and 1 are both reachable exactly.
    const std::uint64_t bits = Engine()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::Range(float min, float max) {
    // Weighted in double so that a draw of 1 gives max itself (min + (max - min) can round below it).
    const double t = Value();
    const float v = static_cast<float>(static_cast<double>(min) * (1.0 - t) + static_cast<double>(max) * t);
    // Reversed bounds skip the clamp and still blend: Range(5, 2) at t = 0.5 gives 3.5.
    if (min <= max) return v < min ? min : (v > max ? max : v);
    return v;
}

int Random::Range(int min, int max) { return RandomRange(Engine(), min, max); }

std::mt19937_64 Random::Snapshot() { return Engine(); }

int RandomRange(std::mt19937_64& generator, int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, since max - min can overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps the draw uniform.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    // The limit is a multiple of span. For span 10 it is 18446744073709551610, and the six draws
    // from there up are rejected.
    std::uint64_t r;
    do {
        r = generator();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

std::uint64_t RandomBelow(std::mt19937_64& generator, std::uint64_t n) {
    if (n == 0) return 0;
    unsigned __int128 product = static_cast<unsigned __int128>(generator()) * n;
    auto low = static_cast<std::uint64_t>(product);
    if (low < n) {
        // This is 2^64 mod n, always below n, so the division is needed only once low < n. For n =
        // 6 it is 4: low words 0 to 3 are drawn again.
        const std::uint64_t threshold = (0 - n) % n;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(generator()) * n;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

float RandomUnit(std::uint32_t bits) {
    const float u = static_cast<float>(bits) / 4294967296.0f;
    return u < 1.0f ? u : std::nextafter(1.0f, 0.0f);
}

}  // namespace engine
