#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "e2e/FrogProcess.h"
#include "e2e/TempDir.h"

namespace e2e {
namespace {

// One refused command line; the test adds the store option itself.
struct BadOptions {
    const char* name;
    std::vector<std::string> args;
    std::string named;  // what the message must name, so the player sees what to fix
};

// Lets GoogleTest print the case by name rather than as raw bytes.
void PrintTo(const BadOptions& o, std::ostream* os) { *os << o.name; }

class CommandLine : public ::testing::TestWithParam<BadOptions> {};

TEST_P(CommandLine, BadInputIsRefusedWithAMessageAndExitCodeTwo) {
    TempDir store;
    std::vector<std::string> args = GetParam().args;
    // Its own store unless the case gives one; before a "--" that ends the options.
    if (std::find(args.begin(), args.end(), "--store") == args.end())
        args.insert(std::find(args.begin(), args.end(), "--"), {"--store", store.Str()});
    const FrogRun run = RunFrog(args);
    ASSERT_TRUE(run.Exited()) << run.Describe();
    EXPECT_EQ(run.exitCode, 2) << run.Describe();
    EXPECT_NE(run.err.find("frogclimb: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(GetParam().named), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Usage: frogclimb"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(std::filesystem::is_empty(store.Path())) << "nothing is stored by a refused command line";
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(
        BadOptions{"UnknownOption", {"--bogus"}, "\"--bogus\""},
        BadOptions{"UnknownBot", {"--headless", "--bot", "nonsense", "--levels", "1"}, "\"nonsense\""},
        BadOptions{"WindowWithoutHeight", {"--window", "10"}, "--window"},
        BadOptions{"WindowTooSmall", {"--window", "10x10"}, "--window"},
        BadOptions{"WindowNotANumber", {"--window", "wide x960"}, "--window"},
        BadOptions{"NegativeLevels", {"--headless", "--bot", "perfect", "--levels", "-1"}, "1 or more"},
        BadOptions{"NoLevels", {"--headless", "--bot", "perfect", "--levels=0"}, "--levels needs 1 or more"},
        BadOptions{"NoJumps", {"--headless", "--bot", "perfect", "--jumps", "0"}, "--jumps"},
        BadOptions{"NoAttempts", {"--headless", "--bot", "perfect", "--max-attempts=-2"}, "--max-attempts"},
        BadOptions{"StartLevelZero", {"--start-level", "0"}, "--start-level needs 1 or more"},
        BadOptions{"NoTimeBudget", {"--headless", "--bot", "perfect", "--max-seconds=0"}, "--max-seconds"},
        BadOptions{"RepeatedOption", {"--seed", "1", "--seed=2"}, "--seed is given twice"},
        BadOptions{"RepeatedFlag", {"--mute", "--mute"}, "--mute is given twice"},
        BadOptions{"FlagWithAValue", {"--mute=yes"}, "--mute takes no value"},
        BadOptions{"EmptyReport", {"--headless", "--bot", "perfect", "--report", ""}, "--report needs a name"},
        BadOptions{"EmptyReportInOneWord", {"--headless", "--bot", "perfect", "--report="}, "--report"},
        BadOptions{"ReportIsAFolder", {"--headless", "--bot", "perfect", "--report", "/tmp"}, "is a folder"},
        BadOptions{"StoreIsNoFolder", {"--store", "/dev/null"}, "/dev/null is not one"},
        BadOptions{"ArgumentAfterTheOptions", {"--mute", "--", "extra"}, "\"extra\""},
        BadOptions{"UnknownOptionWithAValue", {"--bogus=1"}, "\"--bogus\""},
        BadOptions{"LevelsWithoutHeadless", {"--bot", "perfect", "--levels", "5"}, "--headless"},
        BadOptions{"ReportWithoutHeadless", {"--report", "r.json"}, "--headless"},
        BadOptions{"HeadlessWithNothingToDo", {"--headless"}, "--bot"},
        BadOptions{"SeedWithoutValue", {"--seed"}, "--seed"},
        BadOptions{"SeedWithTrailingText", {"--seed", "12abc"}, "\"12abc\""},
        BadOptions{"JumpsNotANumber", {"--headless", "--bot", "random", "--jumps", "many"}, "\"many\""},
        BadOptions{"NegativeScreenshotTime", {"--headless", "--screenshot", "x.png", "--at", "-1"}, "--at"},
        BadOptions{"EmptyStoreFolder", {"--store", ""}, "--store"},
        BadOptions{"PrivacyVisitWithoutBot",
                   {"--headless", "--bot-visit-privacy", "--screenshot", "x.png"},
                   "--bot-visit-privacy needs --bot"},
        BadOptions{"ReplayWithABot", {"--replay", "x.rec", "--bot", "random"}, "--replay"},
        BadOptions{"OptionTakenAsValue",
                   {"--store", "--headless", "--bot", "perfect", "--levels", "1"},
                   "--store needs a value"}),
    [](const auto& info) { return std::string(info.param.name); });

struct GoodOptions {
    const char* name;
    std::vector<std::string> args;
    std::function<bool(const app::Options&)> holds;
};

void PrintTo(const GoodOptions& o, std::ostream* os) { *os << o.name; }

class OptionForms : public ::testing::TestWithParam<GoodOptions> {};

// --opt value and --opt=value mean the same; -h is --help; "--" ends the options.
TEST_P(OptionForms, AreReadAsMeant) {
    const app::Options o = app::ParseOptions(GetParam().args);
    EXPECT_TRUE(GetParam().holds(o));
}

INSTANTIATE_TEST_SUITE_P(
    Options, OptionForms,
    ::testing::Values(
        GoodOptions{"SeedApart", {"--seed", "5"}, [](const app::Options& o) { return o.seedGiven && o.seed == 5; }},
        GoodOptions{"SeedInOneWord", {"--seed=5"}, [](const app::Options& o) { return o.seedGiven && o.seed == 5; }},
        GoodOptions{"HeadlessRunInOneWord",
                    {"--headless", "--bot=random", "--jumps=3", "--store=s", "--window=320x480"},
                    [](const app::Options& o) {
    return o.bot == app::BotKind::Random && o.jumps == 3 && o.storeDir == "s" && o.windowWidth == 320 &&
           o.windowHeight == 480;
                    }},
        GoodOptions{"ValueThatLooksLikeAnOption",
                    {"--headless", "--bot", "perfect", "--report=--odd.json"},
                    [](const app::Options& o) { return o.reportFile == "--odd.json"; }},
        GoodOptions{"ShortHelp", {"-h"}, [](const app::Options& o) { return o.showHelp; }},
        GoodOptions{"EndOfOptions", {"--mute", "--"}, [](const app::Options& o) { return o.mute; }},
        GoodOptions{"AFewSecondsOfBudget",
                    {"--headless", "--bot", "perfect", "--max-seconds=2.5"},
                    [](const app::Options& o) { return o.maxSeconds == 2.5; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The game time of --levels N grows with N squared (level n has n + 2 platforms, at about 2 s each for
// the perfect bot); the budget keeps up, and stays as it was for the first ten levels.
TEST(DefaultTimeBudget, FollowsTheLevelsSizes) {
    for (const int levels : {1, 5, 10, 100, 600}) {
        app::Options o;
        o.levels = levels;
        const double platforms = levels * 3.0 + levels * (levels - 1) / 2.0;
        EXPECT_GE(app::DefaultTimeBudget(o, 0), 4.0 * platforms) << levels;
        if (levels <= 10) {
            EXPECT_EQ(app::DefaultTimeBudget(o, 0), 600.0 + 300.0 * levels) << levels;
        }
    }
}

// A run stopped by its budget before its goal did not do what it was asked: it says so and exits 1,
// and its report says it ended on the budget.
TEST(PlainFailures, ARunThatEndsOnItsTimeBudgetBeforeItsGoalIsAnError) {
    TempDir store;
    const FrogRun run = RunFrog({"--headless", "--bot", "random", "--seed", "1", "--levels", "3", "--max-seconds", "60",
                                 "--store", store.Str()});
    ASSERT_TRUE(run.Exited()) << run.Describe();
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.err.find("before its goal"), std::string::npos) << run.err;
    EXPECT_EQ(ReportOf(run)["ended_on_time_budget"], true) << run.out;
}

// A run that could not do what it was asked says so and exits non-zero; nothing is left half-written.
TEST(PlainFailures, AFailedWriteOrAMissedPictureIsAnError) {
    // Each case carries its own limits, so that one alone can run with a small file size.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string said;
        RunLimits limits;
    };
    TempDir dir;
    // The parent folder is never created, so the picture cannot be opened for writing.
    const std::string missing = (dir.Path() / "no such folder" / "x.png").string();
    RunLimits tiny;
    // A report longer than 200 bytes hits this limit midway. The system then sends SIGXFSZ, which
    // by default ends a process, so the Exited check below also requires the run to survive that
    // signal and report the failure itself.
    tiny.fileSizeBytes = 200;
    // Writes to /dev/full fail with a no-space error, which stands in for a full disk.
    // PictureAfterTheEnd asks for a picture at 9 in a run limited to 1, so the run is over before
    // the picture is due.
    const std::vector<Case> cases = {
        {"ReportOnFullDisk",
         {"--headless", "--bot", "perfect", "--jumps", "2", "--report", "/dev/full"},
         "/dev/full",
         {}},
        {"ScreenshotOnFullDisk", {"--headless", "--screenshot", "/dev/full"}, "/dev/full", {}},
        {"ScreenshotInMissingFolder", {"--headless", "--screenshot", missing}, "x.png", {}},
        {"PictureAfterTheEnd",
         {"--headless", "--screenshot", (dir.Path() / "late.png").string(), "--at", "9", "--max-seconds", "1"},
         "before the screenshot",
         {}},
        {"FileSizeLimit",
         {"--headless", "--bot", "perfect", "--jumps", "2", "--report", (dir.Path() / "r.json").string()},
         "cannot write the report",
         tiny},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case, kept outside dir so that saved settings do not count as
        // leftovers.
        TempDir store;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--store", store.Str()});
        const FrogRun run = RunFrog(args, {}, c.limits);
        // A failed assertion here leaves the whole test, so later cases do not run; the trace
        // above names the case.
        ASSERT_TRUE(run.Exited()) << run.Describe();
        EXPECT_EQ(run.exitCode, 1) << run.Describe();
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    // Looks at the folder once after all cases, so a partial report, a late picture or a temporary
    // file under whatever name fails the test.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) ADD_FAILURE() << "left behind: " << e.path();
}

TEST(PlainFailures, NoDisplayWithoutHeadlessIsAnError) {
    TempDir store;
    RunLimits limits;
    // Removed even when the machine running the tests has a display. SDL_VIDEODRIVER goes too,
    // because it could select a driver that needs none.
    limits.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    const FrogRun run = RunFrog({"--store", store.Str()}, {}, limits);
    ASSERT_TRUE(run.Exited()) << run.Describe();
    EXPECT_NE(run.exitCode, 0) << run.Describe();
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

TEST(CommandLineHelp, ExitsZeroWithEveryOptionOnALineOfItsOwn) {
    const FrogRun run = RunFrog({"--help"});
    ASSERT_TRUE(run.Exited()) << run.Describe();
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    // help2man makes the manual page from this: it needs "Usage:" and two spaces before an option's text.
    EXPECT_EQ(run.out.rfind("Usage: frogclimb ", 0), 0u) << run.out;
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
        if (line.rfind("  -", 0) != 0) continue;
        const size_t gap = line.find("  ", 2);
        EXPECT_TRUE(gap != std::string::npos && line.find_first_not_of(' ', gap) != std::string::npos)
            << "an option's text starts two spaces or more after it: " << line;
    }
    std::istringstream options(
        "--seed --store --start-level --window --fullscreen --mute --headless --bot --bot-visit-privacy --levels "
        "--max-attempts --jumps --max-seconds --report --screenshot --record-audio --at --record --replay "
        "--list-components --check-scenes --version --help");
    for (std::string option; options >> option;) {
        int described = 0;
        for (const std::string& line : lines) {
            std::istringstream words(line);
            std::string first, second;
            words >> first >> second;
            if (first == option || (first.back() == ',' && second == option)) ++described;
        }
        EXPECT_EQ(described, 1) << option << " needs exactly one line of its own in:\n" << run.out;
    }
}

TEST(CommandLineVersion, PrintsTheProjectVersion) {
    const FrogRun run = RunFrog({"--version"});
    ASSERT_TRUE(run.Exited()) << run.Describe();
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    // The whole output is compared, including the line break, so any extra text on stdout fails.
    // FROG_VERSION is set when the tests are built, so tests and game must come from the same
    // version.
    EXPECT_EQ(run.out, std::string("frogclimb ") + FROG_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace e2e
