/*
 * Checks the engine's shared random source: one seed repeats one sequence, floats can reach both
 * ends of their range, and ints cover their range without reaching max. The source is static
 * state, so each test seeds it before drawing and does not depend on which test ran earlier. Two
 * special seeds force the extreme first draws, and the parameterized suites run the same checks
 * over several ranges.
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
    // Float and int draws alternate, so the comparison covers both overloads advancing the one
    // sequence.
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
    // Asks the standard engine directly first. Shifting by 40 leaves the top 24 of 64 bits, so a
    // failure here points at the seeds and not at Range.
    ASSERT_EQ(std::mt19937_64(TopSeed)() >> 40, 0xFFFFFFu) << "the seeds fit the source";
    ASSERT_EQ(std::mt19937_64(BottomSeed)() >> 40, 0u);
    Random::Seed(TopSeed);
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
    // Half open range: {-2, 3} must give -2, -1, 0, 1 and 2, which is 3 - (-2) = 5 distinct
    // values.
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

}  // namespace
