#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/math/Random.h"
#include "engine/store/Store.h"

namespace {
// Each test starts from the same shared random source and an empty settings store kept in memory,
// whatever ran before it (tests run shuffled too). The store outlives engines on purpose (the game
// opens it before its engine and saves it after), so the test run gives each test its own.
class FreshProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        engine::Random::Seed(engine::Random::DefaultSeed);
        engine::Store::OpenInMemory();
    }
};
}  // namespace

int main(int argc, char** argv) {
    // Tests never need a display or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    // --bless: tests that compare with committed pictures write the new ones instead.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--bless") setenv("FROG_BLESS", "1", 1);
    return RUN_ALL_TESTS();
}
