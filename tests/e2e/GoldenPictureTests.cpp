#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/FrogProcess.h"
#include "e2e/Picture.h"
#include "e2e/TempDir.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

// Pictures of the game at known moments, compared with the committed ones in tests/e2e/golden/.
// A change that is meant is taken on with `build/e2e_tests --gtest_filter='Golden*' --bless`.
struct GoldenCase {
    // Names both the picture file and the test, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::vector<std::string> args;  // besides --headless, --screenshot, --store, --window
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the case.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

constexpr int Tolerance = 24;            // per channel, for rounding in the rasteriser and the font
// At 360x640 there are 230400 pixels, so up to 1152 may differ.
constexpr double MostDiffering = 0.005;  // share of the pixels

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, PictureMatchesTheCommittedOne) {
    const GoldenCase& c = GetParam();
    TempDir store, files;
    const std::string shot = files / "shot.png";
    std::vector<std::string> args{"--headless", "--window", "360x640", "--screenshot", shot, "--store", store.Str()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const FrogRun run = RunFrog(args);
    ASSERT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
    const auto actual = Picture::Load(shot);
    ASSERT_TRUE(actual);

    const fs::path golden = fs::path(FROG_SOURCE_DIR) / "tests" / "e2e" / "golden" / (std::string(c.name) + ".png");
    // Only the presence of the variable counts, so even a value of 0 blesses.
    if (std::getenv("FROG_BLESS")) {
        fs::create_directories(golden.parent_path());
        ASSERT_TRUE(actual->Save(golden.string())) << golden;
        GTEST_SKIP() << "blessed " << golden;
    }
    const auto expected = Picture::Load(golden.string());
    ASSERT_TRUE(expected) << "no picture " << golden << ": make it with --bless";
    // A size mismatch ends the test here, before the pixels are compared.
    ASSERT_EQ(actual->width, expected->width);
    ASSERT_EQ(actual->height, expected->height);
    const double share = ShareDiffering(*actual, *expected, {0, 0, 1, 1}, Tolerance);
    if (share > MostDiffering) {
        // Written under the working directory, apart from the temporary folders that hold the
        // run's own files.
        const fs::path out = fs::current_path() / "golden-diff";
        fs::create_directories(out);
        const std::string actualPath = (out / (std::string(c.name) + ".actual.png")).string();
        const std::string diffPath = (out / (std::string(c.name) + ".diff.png")).string();
        actual->Save(actualPath);
        DifferenceOf(*actual, *expected, Tolerance).Save(diffPath);
        ADD_FAILURE() << 100.0 * share << "% of the pixels differ from " << golden << "; see " << actualPath << " and "
                      << diffPath << " (run with --bless if the change is meant)";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Golden,
    ::testing::Values(GoldenCase{"StartMenu", {"--at", "1", "--seed", "1"}},
                      GoldenCase{"MidLevel", {"--at", "9.6", "--bot", "perfect", "--seed", "3", "--start-level", "2"}},
                      GoldenCase{"Win", {"--at", "7.35", "--bot", "perfect", "--seed", "3", "--start-level", "2"}},
                      GoldenCase{"Fail", {"--at", "3.6", "--bot", "random", "--seed", "3", "--start-level", "2"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
