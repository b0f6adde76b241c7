#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/FrogProcess.h"
#include "e2e/Picture.h"
#include "e2e/SceneJson.h"
#include "e2e/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace e2e {
namespace {

struct ShotCase {
    const char* name;
    std::vector<std::string> args;  // besides --headless, --screenshot, --store
    int width, height;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class Screenshot : public ::testing::TestWithParam<ShotCase> {};

TEST_P(Screenshot, IsAPngOfTheWindowSizeWithAPicture) {
    TempDir store, files;
    const std::string file = files / "shot.png";
    std::vector<std::string> args{"--headless", "--screenshot", file, "--store", store.Str()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const FrogRun run = RunFrog(args);
    ASSERT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
    ASSERT_TRUE(Picture::IsPng(file));
    const std::optional<Picture> shot = Picture::Load(file);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, GetParam().width);
    EXPECT_EQ(shot->height, GetParam().height);
    EXPECT_GT(shot->DistinctColours(), 1u) << "a picture of one colour";
}

INSTANTIATE_TEST_SUITE_P(
    Shots, Screenshot,
    ::testing::Values(ShotCase{"PerfectBotAtThreeSeconds", {"--at", "3", "--bot", "perfect", "--seed", "3"}, 540, 960},
                      ShotCase{"AimingInASmallWindow",
                               {"--at", "1.5", "--bot", "perfect", "--seed", "3", "--window", "360x480"},
                               360,
                               480},
                      ShotCase{"FirstFrameWithoutBot", {"--at", "0"}, 540, 960}),
    [](const auto& info) { return std::string(info.param.name); });

// The game at window sizes that are not 9:16 (and one that nearly is): the bars beside or above the
// portrait view show the sky (and above and below it the bamboo), not black, and the bamboo pole of the left border shows no seam
// between its tiles (a column through it is bamboo green all the way, never sky blue).
TEST(ScreenshotAtOtherSizes, BarsShowTheSkyAndTheBambooHasNoSeam) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{960, 540}, Size{360, 800}, Size{500, 700}, Size{541, 960}, Size{610, 1000}}) {
        TempDir store, files;
        const std::string file = files / "shot.png";
        const FrogRun run = RunFrog({"--headless", "--screenshot", file, "--at", "1", "--store", store.Str(),
                                     "--window", std::to_string(size.width) + "x" + std::to_string(size.height)});
        ASSERT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
        const std::optional<Picture> shot = Picture::Load(file);
        ASSERT_TRUE(shot);
        const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        const double viewW = std::min<double>(size.width, size.height * 9.0 / 16.0), viewH = viewW * 16.0 / 9.0;
        const double viewX = (size.width - viewW) / 2.0, viewY = (size.height - viewH) / 2.0;
        // Sky blue or a white cloud of the backdrop, never the black of empty bars.
        const auto sky = [](const std::uint8_t* p) { return p[2] > 150 && p[2] >= p[1] && p[2] >= p[0]; };
        if (viewX >= 2.0) {
            for (int y = 0; y < size.height; y += 25) {
                EXPECT_TRUE(sky(shot->At(0, y))) << at << ": left bar at row " << y;
                EXPECT_TRUE(sky(shot->At(size.width - 1, y))) << at << ": right bar at row " << y;
            }
        }
        // World x = -3.495 lies in the pole's dark stripe; the view shows x from -3.6 to 3.6.
        const int x = static_cast<int>(viewX + 0.105 / 7.2 * viewW);
        // Above and below the view the bamboo goes on to the window's edges, the sky around it.
        const auto bamboo = [](const std::uint8_t* p) { return p[1] > p[2]; };
        if (viewY >= 2.0) {
            for (int c = 0; c < size.width; c += 25) {
                const bool pole = c >= x - 12 && c <= x + 12 + 0.1 * viewW;
                const auto ok = [&](const std::uint8_t* p) { return sky(p) || (pole && bamboo(p)); };
                EXPECT_TRUE(ok(shot->At(c, 0))) << at << ": top bar at column " << c;
                EXPECT_TRUE(ok(shot->At(c, size.height - 1))) << at << ": bottom bar at column " << c;
            }
            EXPECT_TRUE(bamboo(shot->At(x, 0))) << at << ": the bamboo reaches the window's top";
            EXPECT_TRUE(bamboo(shot->At(x, size.height - 1))) << at << ": and its bottom";
        }
        for (int y = static_cast<int>(viewY) + 2; y < static_cast<int>(viewY + 0.6 * viewH); ++y) {
            const std::uint8_t* p = shot->At(x, y);
            EXPECT_GT(p[1], p[2]) << at << ": the bamboo at column " << x << " shows a seam at row " << y;
        }
    }
}

// A picture of the seeded random run at `at` seconds, on these assets.
std::optional<Picture> ShotOfRandomRun(const std::string& assets, double at, const std::string& file) {
    TempDir store;
    const FrogRun run = RunFrog({"--headless", "--bot", "random", "--seed", "1", "--start-level", "2", "--store",
                                 store.Str(), "--screenshot", file, "--at", std::to_string(at)},
                                {{"FROG_ASSETS", assets}});
    EXPECT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
    return Picture::Load(file);
}

// The fail screen is seen by comparing the game with a copy of it whose fail screen never comes:
// the two runs are the same until the fail screen shows, then differ where it is drawn.
TEST(FailScreen, ShowsAfterTheRunOver) {
    TempDir store, files, quiet;
    const FrogRun played = RunFrog({"--headless", "--bot", "random", "--seed", "1", "--start-level", "2",
                                    "--max-attempts", "1", "--store", store.Str()});
    ASSERT_TRUE(played.Exited() && played.exitCode == 0) << played.Describe();
    const json report = ReportOf(played);
    ASSERT_TRUE(report.is_object()) << played.out;
    ASSERT_GE(report["run_overs"].get<int>(), 1) << "this seed is run over in its first load";
    // The run ends at the second load, right after the fail screen's new-game control is pressed.
    const double beforeReload = report["game_seconds"].get<double>() - 0.1;

    fs::copy(SourceAssets(), quiet.Path(), fs::copy_options::recursive);
    const fs::path scene = quiet.Path() / "scenes" / "game.json";
    std::size_t found = 0;
    scenejson::Edit(scene, [&](json& game) {
        for (json* ui : scenejson::ComponentsOfType(game, "GameOverUi")) {
            (*ui)["FailShowDelay"] = 1e6;
            ++found;
        }
    });
    ASSERT_EQ(found, 1u) << "the game scene has one game-over panel";

    const auto realEarly = ShotOfRandomRun(SourceAssets(), 1.0, files / "real-early.png");
    const auto quietEarly = ShotOfRandomRun(quiet.Str(), 1.0, files / "quiet-early.png");
    const auto realLate = ShotOfRandomRun(SourceAssets(), beforeReload, files / "real-late.png");
    const auto quietLate = ShotOfRandomRun(quiet.Str(), beforeReload, files / "quiet-late.png");
    ASSERT_TRUE(realEarly && quietEarly && realLate && quietLate);
    const Box whole{0, 0, 1, 1}, panel{0.25, 0.3, 0.75, 0.7};
    EXPECT_EQ(ShareDiffering(*realEarly, *quietEarly, whole, 0), 0.0) << "the runs differ before the fail screen";
    EXPECT_GT(ShareDiffering(*realLate, *quietLate, panel), 0.5) << "no fail screen at " << beforeReload << " s";
}

}  // namespace
}  // namespace e2e
