/*
 * Runs the game twice per case with the same arguments and seed and checks that both JSON reports
 * agree. The runs differ in their store and in where the report goes, so the comparison covers
 * both ways of reporting as well as the game's determinism. Both reports pass through Repeatable
 * before they are compared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/FrogProcess.h"
#include "e2e/TempDir.h"

using nlohmann::json;

namespace e2e {
namespace {

struct RunCase {
    const char* name;
    std::vector<std::string> args;  // besides --headless, --store
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class SameSeed : public ::testing::TestWithParam<RunCase> {};

// Two runs from fresh stores, one reporting on stdout and one to --report FILE: the same report
// but for real time and memory.
TEST_P(SameSeed, GivesTheSameReport) {
    TempDir firstStore, secondStore, files;
    // Separate stores keep whatever the first run saved from reaching the second.
    std::vector<std::string> first{"--headless", "--store", firstStore.Str()};
    first.insert(first.end(), GetParam().args.begin(), GetParam().args.end());
    std::vector<std::string> second{"--headless", "--store", secondStore.Str(), "--report", files / "report.json"};
    second.insert(second.end(), GetParam().args.begin(), GetParam().args.end());

    const FrogRun a = RunFrog(first);
    const FrogRun b = RunFrog(second);
    ASSERT_TRUE(a.Exited() && a.exitCode == 0) << a.Describe();
    ASSERT_TRUE(b.Exited() && b.exitCode == 0) << b.Describe();
    EXPECT_EQ(b.out, "") << "with --report the report goes to the file only";
    const json ra = ReportOf(a);
    std::stringstream text;
    text << std::ifstream(files / "report.json").rdbuf();
    // With exceptions off, a missing, empty or malformed file gives a discarded value, which the
    // is_object check below turns into a failure that shows the text.
    const json rb = json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(ra.is_object()) << a.out;
    ASSERT_TRUE(rb.is_object()) << text.str();
    // A field absent from both reports would still compare equal, so presence is checked on its
    // own.
    for (const char* field : {"wall_seconds", "memory", "game_seconds", "fixed_steps", "jumps", "landings", "seed"})
        EXPECT_TRUE(ra.contains(field)) << field;
    // Objects keep their keys sorted, so field order cannot matter, and the indented dump lets a
    // failure be read line by line.
    EXPECT_EQ(Repeatable(ra).dump(1), Repeatable(rb).dump(1));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SameSeed,
    ::testing::Values(RunCase{"PerfectStillPlatforms", {"--bot", "perfect", "--levels", "2", "--seed", "4"}},
                      RunCase{"PerfectMovingPlatforms",
                              {"--bot", "perfect", "--start-level", "4", "--levels", "2", "--seed", "5"}},
                      RunCase{"RandomWithRunOvers", {"--bot", "random", "--max-attempts", "3", "--seed", "11"}},
                      RunCase{"StopAfterJumps", {"--bot", "random", "--jumps", "4", "--seed", "6"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
