/*
 * Checks the executable's command line from outside, by exit code, stdout and stderr. A refused
 * command line must exit with 2 and store nothing, while a run that starts but cannot deliver its
 * output must exit with 1 and leave no file behind. The remaining tests cover a missing display,
 * the help text and the version line. Runs that could write settings get a temporary store, so the
 * cases do not affect each other.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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
    // Appended last, so it also shapes some cases: in SeedWithoutValue the word after --seed is
    // --store, and in EmptyStoreFolder a valid folder follows the empty one, which must be refused
    // all the same.
    args.insert(args.end(), {"--store", store.Str()});
    const FrogRun run = RunFrog(args);
    ASSERT_TRUE(run.Exited()) << run.Describe();
    EXPECT_EQ(run.exitCode, 2) << run.Describe();
    EXPECT_NE(run.err.find("frogclimb: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(GetParam().named), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
    // Messages belong on stderr; stdout stays empty so that nothing there can pass for a report.
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(std::filesystem::is_empty(store.Path())) << "nothing is stored by a refused command line";
}

// Where the expected text includes quotation marks, the message must quote the offending value
// itself; elsewhere the name of an option or a few words are enough.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(BadOptions{"UnknownOption", {"--bogus"}, "\"--bogus\""},
                      BadOptions{"UnknownBot", {"--headless", "--bot", "nonsense", "--levels", "1"}, "\"nonsense\""},
                      BadOptions{"WindowWithoutHeight", {"--window", "10"}, "--window"},
                      BadOptions{"WindowTooSmall", {"--window", "10x10"}, "--window"},
                      BadOptions{"WindowNotANumber", {"--window", "wide x960"}, "--window"},
                      BadOptions{"NegativeLevels", {"--headless", "--bot", "perfect", "--levels", "-1"}, "negative"},
                      BadOptions{"LevelsWithoutHeadless", {"--bot", "perfect", "--levels", "5"}, "--headless"},
                      BadOptions{"ReportWithoutHeadless", {"--report", "r.json"}, "--headless"},
                      BadOptions{"HeadlessWithNothingToDo", {"--headless"}, "--bot"},
                      BadOptions{"SeedWithoutValue", {"--seed"}, "--seed"},
                      BadOptions{"SeedWithTrailingText", {"--seed", "12abc"}, "\"12abc\""},
                      BadOptions{"JumpsNotANumber", {"--headless", "--bot", "random", "--jumps", "many"}, "\"many\""},
                      BadOptions{
                          "NegativeScreenshotTime", {"--headless", "--screenshot", "x.png", "--at", "-1"}, "--at"},
                      BadOptions{"EmptyStoreFolder", {"--store", ""}, "--store"},
                      BadOptions{"PrivacyVisitWithoutBot",
                                 {"--headless", "--bot-visit-privacy", "--screenshot", "x.png"},
                                 "--bot-visit-privacy needs --bot"},
                      BadOptions{"ReplayWithABot", {"--replay", "x.rec", "--bot", "random"}, "--replay"},
                      BadOptions{"OptionTakenAsValue",
                                 {"--store", "--headless", "--bot", "perfect", "--levels", "1"},
                                 "--store needs a value"}),
    [](const auto& info) { return std::string(info.param.name); });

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

// Needs no store, as the run should only print the help. The list below has to grow with each new
// option that is to be checked.
TEST(CommandLineHelp, ExitsZeroWithEveryOptionOnALineOfItsOwn) {
    const FrogRun run = RunFrog({"--help"});
    ASSERT_TRUE(run.Exited()) << run.Describe();
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (const char* option : {"--seed", "--store", "--start-level", "--window", "--fullscreen", "--mute", "--headless",
                               "--bot", "--bot-visit-privacy", "--levels", "--max-attempts", "--jumps", "--max-seconds",
                               "--report", "--screenshot", "--at", "--list-components", "--version", "--help"}) {
        int described = 0;
        for (const std::string& line : lines) {
            std::istringstream words(line);
            std::string first, second;
            words >> first >> second;
            // Compares whole words, so the line for --bot-visit-privacy does not count for --bot.
            // A short form may come first: "-h, --help" counts for --help because its first word
            // ends in a comma.
            if (first == option || (first.back() == ',' && second == option)) ++described;
        }
        // Zero means the option is undocumented, and two or more that it is listed twice.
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
