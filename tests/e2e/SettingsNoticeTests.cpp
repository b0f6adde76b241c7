#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/FrogProcess.h"
#include "e2e/Picture.h"
#include "e2e/TempDir.h"

namespace e2e {
namespace {

// Where the notice's card stands: under the hint band at the top of the window.
const Box NoticeCard{0.14, 0.11, 0.86, 0.19};

// Unreadable settings are said on screen, not only on stderr, and the notice goes again by itself.
TEST(SettingsNotice, AnUnreadableSettingsFileIsShownOnScreenForAWhile) {
    const Box topBand = NoticeCard;
    auto shot = [](bool corrupt, const char* at) {
        TempDir store, files;
        if (corrupt) std::ofstream(store / "settings.json") << "{not json";
        const std::string png = files / "shot.png";
        const FrogRun run = RunFrog({"--headless", "--screenshot", png, "--at", at, "--store", store.Str()});
        EXPECT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
        auto picture = Picture::Load(png);
        EXPECT_TRUE(picture.has_value());
        return picture.value_or(Picture{});
    };
    const Picture clean = shot(false, "1"), noticed = shot(true, "1");
    ASSERT_GT(clean.width, 0);
    ASSERT_GT(noticed.width, 0);
    EXPECT_GT(ShareDiffering(clean, noticed, topBand), 0.5) << "the notice card shows under the top";
    EXPECT_LT(ShareDiffering(clean, noticed, {0.1, 0.4, 0.9, 0.9}), 0.01) << "and nothing else";
    EXPECT_LT(ShareDiffering(shot(false, "10"), shot(true, "10"), topBand), 0.01) << "gone after a few seconds";
}

// Whatever keeps the progress from the disk is said on screen too: a save that fails, no folder to
// save in, a stored level that is no plain integer (set aside before it is written over). Headless,
// what the saves came to is told every SteadyFrames frames, the first time at the start.
TEST(SettingsNotice, EveryWayProgressIsNotKeptIsShownOnScreen) {
    const Box topBand = NoticeCard;
    struct Case {
        const char* name;
        void (*prepare)(const std::filesystem::path& store);
        bool noFolder;  // run without --store, with no usable user data folder
    };
    const std::vector<Case> cases = {
        {"Clean", [](const std::filesystem::path&) {}, false},
        {"SaveFails",
         [](const std::filesystem::path&
                store) { std::filesystem::create_directories(store / "settings.json.tmp" / "x"); },
         false},
        {"NoDataFolder", [](const std::filesystem::path&) {}, true},
        {"LevelNotAnInteger",
         [](const std::filesystem::path& store) { std::ofstream(store / "settings.json") << R"({"LevelKey": 9.0})"; },
         false},
    };
    std::optional<Picture> clean;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir store, files;
        c.prepare(store.Path());
        const std::string png = files / "shot.png";
        std::vector<std::string> args = {"--headless", "--screenshot", png, "--at", "3"};
        std::vector<std::pair<std::string, std::string>> env;
        if (c.noFolder) {
            std::ofstream(store / "a-file") << "x";
            env = {{"XDG_DATA_HOME", ""}, {"HOME", store / "a-file"}};  // no folder can be made in a file
        } else {
            args.insert(args.end(), {"--store", store.Str()});
        }
        const FrogRun run = RunFrog(args, env);
        EXPECT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
        auto picture = Picture::Load(png);
        ASSERT_TRUE(picture.has_value());
        if (!clean) {
            clean = picture;
            continue;
        }
        EXPECT_GT(ShareDiffering(*clean, *picture, topBand), 0.5) << "the notice card shows under the top";
    }
}

// When saves cannot reach the disk, the report says the level the disk holds, not the one played to.
TEST(SettingsNotice, TheReportTellsTheLevelOnTheDisk) {
    TempDir store;
    std::ofstream(store / "settings.json") << R"({"LevelKey": 2})";
    std::filesystem::create_directories(store.Path() / "settings.json.tmp" / "x");
    const FrogRun run =
        RunFrog({"--headless", "--bot", "perfect", "--levels", "1", "--seed", "3", "--store", store.Str()});
    ASSERT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
    const auto report = ReportOf(run);
    EXPECT_EQ(report["levels_completed"], 1);
    EXPECT_EQ(report["stored_level"], 2);
    EXPECT_NE(run.err.find(store / "settings.json.tmp"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace e2e
