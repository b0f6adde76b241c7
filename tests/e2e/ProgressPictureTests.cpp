#include <gtest/gtest.h>

#include <filesystem>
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

// A picture of the perfect bot playing level 2 at `at` seconds, on these assets.
std::optional<Picture> Shot(const std::string& assets, double at, const std::string& file) {
    TempDir store;
    const FrogRun run = RunFrog({"--headless", "--bot", "perfect", "--seed", "3", "--start-level", "2", "--store",
                                 store.Str(), "--screenshot", file, "--at", std::to_string(at)},
                                {{"FROG_ASSETS", assets}});
    EXPECT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
    return Picture::Load(file);
}

// Copies of the assets whose win panel never comes, so the bot stays on the won level; the second
// one without the object under test.
struct Copies {
    TempDir real, without;
    Copies(const std::string& object) {
        for (const TempDir* d : {&real, &without}) {
            fs::copy(SourceAssets(), d->Path(), fs::copy_options::recursive);
            scenejson::Edit(d->Path() / "scenes" / "game.json", [&](json& game) {
                for (json* ui : scenejson::ComponentsOfType(game, "GameOverUi")) (*ui)["WinShowDelay"] = 1e6;
                if (d == &without) scenejson::ObjectAt(game, object)["active"] = false;
            });
        }
    }
};

struct PartCase {
    const char* name;
    const char* object;
    double afterWin;  // seconds after the level's completion; below 0: before it
    Box box;
    double share;  // of the box that must differ
};

void PrintTo(const PartCase& c, std::ostream* os) { *os << c.name; }

class ProgressOnScreen : public ::testing::TestWithParam<PartCase> {};

// Each part is seen by comparing the game with a copy of it without that part.
TEST_P(ProgressOnScreen, ThePartChangesThePictureWhereItIsDrawn) {
    const PartCase& c = GetParam();
    TempDir store, files;
    const FrogRun played = RunFrog({"--headless", "--bot", "perfect", "--seed", "3", "--start-level", "2", "--levels",
                                    "1", "--store", store.Str()});
    ASSERT_TRUE(played.Exited() && played.exitCode == 0) << played.Describe();
    const json report = ReportOf(played);
    ASSERT_TRUE(report.is_object()) << played.out;
    ASSERT_GE(report["landings"].get<int>(), 3);
    const double at = report["game_seconds"].get<double>() + c.afterWin;

    Copies copies(c.object);
    const auto with = Shot(copies.real.Str(), at, files / "with.png");
    const auto without = Shot(copies.without.Str(), at, files / "without.png");
    ASSERT_TRUE(with && without);
    EXPECT_GT(ShareDiffering(*with, *without, c.box), c.share) << "at " << at << " s";
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ProgressOnScreen,
    ::testing::Values(PartCase{"BarAndCaptionAfterTwoLandings", "Canvas/Hud", -1.0, {0.08, 0.93, 0.92, 0.97}, 0.6},
                      PartCase{"BackdropAfterTwoLandings", "Backdrop", -1.0, {0.05, 0.02, 0.95, 0.5}, 0.6},
                      PartCase{"EffectsTwoSecondsAfterTheWin", "LevelEffects", 2.4, {0.05, 0.3, 0.95, 0.9}, 0.05}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
