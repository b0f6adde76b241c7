/*
 * Checks the engine's random numbers on two levels. The static Random source is shared, so each
 * test that uses it seeds it afresh; it must repeat its draws and keep its ranges, where floats
 * may reach max and ints may not. RandomBelow and RandomUnit instead work on a generator or a raw
 * 32-bit draw handed in by the caller, and are held to fixed numbers so that a changed mapping
 * shows up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "engine/math/Random.h"

namespace {

using engine::Random;

// Seeds whose first draw has all top 24 bits set, and all clear (found by search).
constexpr std::uint64_t TopSeed = 3138459;
constexpr std::uint64_t BottomSeed = 5322908;

TEST(RandomSeed, SameSeedSameSequence) {
    auto draw = [](std::uint64_t seed) {
        Random::Seed(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(Random::Range(-2.0f, 3.0f));
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
        }
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    Random::Seed(7);
    EXPECT_EQ(Random::CurrentSeed(), 7u);
}

struct FloatRange {
    float min, max;
};

class RandomFloat : public ::testing::TestWithParam<FloatRange> {};

TEST_P(RandomFloat, BothEndsCanOccur) {
    const auto [min, max] = GetParam();
    ASSERT_EQ(std::mt19937_64(TopSeed)() >> 40, 0xFFFFFFu) << "the seeds fit the source";
    ASSERT_EQ(std::mt19937_64(BottomSeed)() >> 40, 0u);
    Random::Seed(TopSeed);
    // An exact comparison: in float, min + (max - min) can miss max by a rounding step, and the
    // suite has uneven pairs such as 0.1 to 0.7.
    EXPECT_EQ(Random::Range(min, max), max);
    Random::Seed(BottomSeed);
    EXPECT_EQ(Random::Range(min, max), min);

    Random::Seed(99);
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::Range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LE(v, max);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomFloat,
                         ::testing::Values(FloatRange{0, 1}, FloatRange{-3.5f, 7.25f}, FloatRange{0.1f, 0.7f},
                                           FloatRange{-0.001f, 25000.0f}, FloatRange{-1.3f, -0.2f},
                                           FloatRange{0.3f, 0.30000001f}, FloatRange{5, 5}));

TEST(RandomFloat, ValueSpansZeroToOne) {
    Random::Seed(TopSeed);
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::Seed(BottomSeed);
    EXPECT_EQ(Random::Value(), 0.0f);
}

struct IntRange {
    int min, max;
};

class RandomInt : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomInt, EveryValueFromMinButNeverMax) {
    const auto [min, max] = GetParam();
    Random::Seed(5);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
        const int v = Random::Range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LT(v, max);
        seen.insert(v);
    }
    // The range is half open, so {10, 17} must give the seven values 10 to 16.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(max - min));
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomInt,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{0, 3}, IntRange{-2, 3},
                                           IntRange{10, 17}, IntRange{-40, -20}));

TEST(RandomInt, EmptyRangeGivesMin) {
    Random::Seed(1);
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, 2), 4);
}

// The bot and the particle effects map their generators' draws with these, so that a seed gives the
// same game with every C++ library: the numbers are fixed here, whatever library runs the test.
TEST(RandomMapping, FixedNumbersForASeed) {
    // The C++ standard fixes what these engines draw but not how its distributions map the draws,
    // so the mapping is the part to pin down.
    std::mt19937_64 wide(42);
    std::vector<std::uint64_t> below;
    for (int i = 0; i < 8; ++i) below.push_back(engine::RandomBelow(wide, 60));
    EXPECT_EQ(below, (std::vector<std::uint64_t>{45, 38, 45, 8, 54, 5, 34, 22}));
    std::mt19937 narrow(42);
    std::vector<float> unit;
    // For seed 42 the first 32-bit draw is 1608637542; divided by 2^32 that is about 0.3745401,
    // the first value expected.
    for (int i = 0; i < 4; ++i) unit.push_back(engine::RandomUnit(narrow));
    EXPECT_EQ(unit, (std::vector<float>{0.37454012f, 0.796543002f, 0.95071429f, 0.183434784f}));
}

TEST(RandomMapping, StaysInsideItsRange) {
    EXPECT_EQ(engine::RandomUnit(0u), 0.0f);
    EXPECT_LT(engine::RandomUnit(0xffffffffu), 1.0f) << "float rounds the largest draws up to 1";
    std::mt19937_64 g(7);
    EXPECT_EQ(engine::RandomBelow(g, 0), 0u);
    EXPECT_EQ(engine::RandomBelow(g, 1), 0u);
    // A range just above half of all draws is where a plain modulo would be most uneven.
    const std::uint64_t half = (1ull << 63) + 1;
    int upper = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::uint64_t v = engine::RandomBelow(g, half);
        ASSERT_LT(v, half);
        // Counts the draws in the upper half of the range, 2000 of 4000 if they are even. The
        // tolerance of 200 is about six standard deviations, as sqrt(1000) is about 32.
        upper += v >= half / 2;
    }
    EXPECT_NEAR(upper, 2000, 200);
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(engine::RandomBelow(g, 60));
    EXPECT_EQ(seen.size(), 60u);
    // Sixty distinct unsigned values with 59 as the largest can only be 0 to 59, with none left
    // out.
    EXPECT_EQ(*seen.rbegin(), 59u);
}

}  // namespace
