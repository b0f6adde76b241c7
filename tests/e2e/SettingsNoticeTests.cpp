#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSetup.h"
#include "e2e/FrogProcess.h"
#include "e2e/Picture.h"
#include "e2e/TempDir.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "engine/store/StoreFixture.h"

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
// save in, a stored level that is no plain integer (set aside before it is written over). No folder
// is told at the start; headless, what the disk work came to is told every SteadyFrames frames, for
// the work asked before the previous such frame: the start's at ten seconds. A notice shows for eight.
TEST(SettingsNotice, EveryWayProgressIsNotKeptIsShownOnScreen) {
    const Box topBand = NoticeCard;
    struct Case {
        const char* name;
        void (*prepare)(const std::filesystem::path& store);
        bool noFolder;   // run without --store, with no usable user data folder
        const char* at;  // seconds: while its notice shows
    };
    auto nothing = [](const std::filesystem::path&) {};
    const std::vector<Case> cases = {
        {"SaveFails",
         [](const std::filesystem::path&
                store) { std::filesystem::create_directories(store / "settings.json.tmp" / "x"); },
         false, "12"},
        {"NoDataFolder", nothing, true, "3"},
        {"LevelNotAnInteger",
         [](const std::filesystem::path& store) { std::ofstream(store / "settings.json") << R"({"LevelKey": 9.0})"; },
         false, "12"},
    };
    auto shot = [](const Case& c) {
        TempDir store, files;
        c.prepare(store.Path());
        const std::string png = files / "shot.png";
        std::vector<std::string> args = {"--headless", "--screenshot", png, "--at", c.at};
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
        EXPECT_TRUE(picture.has_value());
        return picture.value_or(Picture{});
    };
    std::map<std::string, Picture> clean;  // by the time of the shot
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!clean.count(c.at)) clean[c.at] = shot({"Clean", nothing, false, c.at});
        const Picture picture = shot(c);
        ASSERT_GT(picture.width, 0);
        EXPECT_GT(ShareDiffering(clean[c.at], picture, topBand), 0.5) << "the notice card shows under the top";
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

// Headless, a save that fails is shown at the same frame on the fastest disk and on the slowest: at
// the second checkpoint after it was asked, whatever the disk did meanwhile. Each pace plays in a
// child process, as a run of its own: the notice shows only a run's first problem.
TEST(SettingsNotice, HeadlessShowsAFailedSaveAtTheSameFrameWhateverTheDisksSpeed) {
    using Pace = engine::store::Writer::Pace;
    constexpr std::uint64_t Steady = app::SettingsProblemNotice::SteadyFrames;
    constexpr std::uint64_t Never = ~std::uint64_t{0};
    struct Seen {
        std::uint64_t notice = Never, logged = Never;  // the first frame with the notice, with the error logged
    };
    auto play = [](Pace pace) {
        storetest::WriterPace paced(pace);
        TempDir store;
        std::filesystem::create_directories(store.Path() / "settings.json.tmp" / "x");
        engine::Store::Open(store.Path(), engine::Store::Writes::Behind);
        engine::LogCapture log;
        Seen seen;
        engine::Engine engine;
        engine.SetDrawnFrames(false);
        app::SettingsProblemNotice notice(engine, true);
        for (std::uint64_t frame = 0; frame < 3 * Steady; ++frame) {
            if (frame == 5) {
                engine::Store::Shared().SetInt("LevelKey", 2);
                engine::Store::Shared().Save();
            }
            engine.Frame(1.0 / 60.0);
            if (seen.notice == Never && engine.PersistentScene().Find("Notice")) seen.notice = frame;
            if (seen.logged == Never && log.Count(engine::LogLevel::Error)) seen.logged = frame;
        }
        return seen;
    };
    auto inChild = [&](Pace pace) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(60);  // never outlive a test run that lost track of it
            const Seen seen = play(pace);
            _exit(write(out[1], &seen, sizeof seen) == sizeof seen ? 0 : 2);
        }
        close(out[1]);
        Seen seen;
        EXPECT_EQ(read(out[0], &seen, sizeof seen), static_cast<ssize_t>(sizeof seen));
        close(out[0]);
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return seen;
    };
    // A problem told before the run starts is shown at once, and only that one.
    const std::uint64_t shownAt = engine::Store::FirstProblem().empty() ? 2 * Steady : 0;
    for (const Pace pace : {Pace::Instant, Pace::WhenWaitedFor}) {
        SCOPED_TRACE(pace == Pace::Instant ? "fastest disk" : "slowest disk");
        const Seen seen = inChild(pace);
        EXPECT_EQ(seen.logged, 2 * Steady);
        EXPECT_EQ(seen.notice, shownAt);
    }
}

}  // namespace
}  // namespace e2e
