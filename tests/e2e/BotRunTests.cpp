#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/FrogProcess.h"
#include "e2e/SceneCopy.h"
#include "e2e/TempDir.h"

using nlohmann::json;

namespace e2e {
namespace {

std::vector<std::string> Headless(const std::string& bot, std::uint64_t seed, const TempDir& store,
                                  std::vector<std::string> more) {
    std::vector<std::string> args{"--headless", "--bot", bot, "--seed", std::to_string(seed), "--store", store.Str()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Runs to its end and gives the report; fails the test when the run did not end cleanly.
json Played(const std::vector<std::string>& args, RunLimits limits = {}) {
    const FrogRun run = RunFrog(args, {}, limits);
    EXPECT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
    json report = ReportOf(run);
    EXPECT_TRUE(report.is_object()) << "no JSON report on stdout: " << run.out.substr(0, 500) << "\n" << run.Describe();
    return report.is_object() ? report : json::object();
}

double LandingShare(const json& r) {
    return r.value("jumps", 0) ? r.value("landings", 0) / static_cast<double>(r.value("jumps", 0)) : 0.0;
}

class PerfectBot : public ::testing::TestWithParam<std::uint64_t> {};

// From an empty store the climb begins at level 1; the stored level is what the next run plays.
TEST_P(PerfectBot, CompletesTheFirstFiveLevelsAndTheNextRunGoesOnAtLevelSix) {
    TempDir store;
    const json first = Played(Headless("perfect", GetParam(), store, {"--levels", "5"}));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first["seed"], GetParam());
    EXPECT_EQ(first["levels_completed"], 5);
    EXPECT_EQ(first["start_level"], 0) << "nothing was stored before the first run";
    EXPECT_EQ(first["stored_level"], 6);
    EXPECT_GE(LandingShare(first), 0.95) << first.dump();
    EXPECT_EQ(first["run_overs"], 0);
    EXPECT_EQ(first["misses"], 0);
    EXPECT_EQ(first["freezes"], 2) << "level 1's lesson stops time before its first two jumps, and the bot follows it";
    EXPECT_EQ(first["errors_logged"], 0);
    EXPECT_EQ(first["warnings_logged"], 0);
    EXPECT_EQ(first["games_played"], first["attempts"]);
    EXPECT_EQ(first["scene_loads"], json({{"game", first["attempts"]}}));
    EXPECT_GE(first["platforms_created"].get<int>(), first["landings"].get<int>()) << first.dump();

    const json second = Played(Headless("perfect", GetParam(), store, {"--levels", "1"}));
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second["start_level"], 6);
    EXPECT_EQ(second["levels_completed"], 1);
    EXPECT_EQ(second["stored_level"], 7);
    EXPECT_EQ(second["freezes"], 0) << "no lesson after level 1";
    EXPECT_EQ(second["games_played"], first["games_played"].get<int>() + second["attempts"].get<int>())
        << "the count of games played is kept across runs";
}

// The report counts games under the key the scene's game counter names, not under the game's own key.
TEST(GamesPlayed, CountedUnderTheKeyTheSceneNames) {
    SceneCopy copy;
    copy.ReplaceText("game.json", R"("GameCounterKey": "GamesPlayed")", R"("GameCounterKey": "GamesStarted")");
    TempDir store;
    std::ofstream(store.Path() / "settings.json") << R"({"GamesStarted": 4, "GamesPlayed": 40})";
    const FrogRun run = RunFrog(Headless("perfect", 3, store, {"--levels", "1"}), {{"FROG_ASSETS", copy.Assets()}});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const json r = ReportOf(run);
    ASSERT_TRUE(r.is_object()) << run.out;
    EXPECT_EQ(r["games_played"], 4 + r["attempts"].get<int>()) << r.dump();
}

// Levels 3 to 8: mostly vertical movers, and a sideways one before each last platform.
TEST_P(PerfectBot, CompletesLevelsThreeToEightWithMovingPlatforms) {
    TempDir store;
    const json r = Played(Headless("perfect", GetParam(), store, {"--start-level", "3", "--levels", "6"}));
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r["start_level"], 3);
    EXPECT_EQ(r["levels_completed"], 6);
    EXPECT_EQ(r["stored_level"], 9);
    const json& moving = r["moving_platforms"];
    EXPECT_GE(moving["created"]["horizontal"].get<int>(), 6) << moving.dump();
    EXPECT_GE(moving["created"]["vertical"].get<int>(), 1) << moving.dump();
    EXPECT_GE(moving["landings"]["horizontal"].get<int>(), 6) << "the last jump of each level is onto a sideways mover";
    EXPECT_GE(r["praise_shown"].get<int>(), 6) << "praise for each landing on the sideways mover";
    EXPECT_GE(r["bg_stacks_max"].get<int>(), 4);
    EXPECT_LE(r["bg_stacks_max"].get<int>(), 20) << "the column is trimmed as it grows";
    EXPECT_GE(LandingShare(r), 0.95) << r.dump();
    EXPECT_EQ(r["errors_logged"], 0);
    EXPECT_EQ(r["warnings_logged"], 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PerfectBot, ::testing::Values(std::uint64_t{1}, std::uint64_t{7}),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// On any shape of window the bot plays on, and plays the same game: its taps never come so close
// after and so near its press of play that the game takes them for that press's second click.
TEST(PerfectBotInAnyWindow, PlaysTheSameLevelsInWideAndTallWindows) {
    std::string hash;
    for (const char* window : {"540x960", "1920x1080", "960x540", "1170x2532"}) {
        TempDir store;
        const json r = Played(Headless(
            "perfect", 1, store, {"--window", window, "--start-level", "2", "--levels", "2", "--max-seconds", "120"}));
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r["levels_completed"], 2) << window << ": " << r.dump();
        if (hash.empty()) hash = r.value("state_hash", "");
        EXPECT_EQ(r.value("state_hash", ""), hash) << window;
    }
}

// Before playing, the bot opens the settings, switches sound and haptics off, reads the privacy page
// and its pop-up and comes back through the fade; the game then goes on, silent and without taps.
TEST(PrivacyVisit, BotSwitchesBothOffVisitsThePrivacySceneAndPlaysOn) {
    TempDir store;
    const json r = Played(Headless("perfect", 3, store, {"--bot-visit-privacy", "--levels", "1"}));
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r["scene_loads"], json({{"game", 2}, {"privacy", 1}}));
    EXPECT_EQ(r["attempts"], 2);
    EXPECT_EQ(r["levels_completed"], 1);
    EXPECT_GT(r["landings"].get<int>(), 0);
    for (const auto& [type, count] : r["haptics_requests"].items()) EXPECT_EQ(count, 0) << type << ": haptics are off";
    EXPECT_EQ(r["errors_logged"], 0);
    EXPECT_EQ(r["warnings_logged"], 0) << "every control of the visit showed";
    const json stored = json::parse(std::ifstream(store / "settings.json"));
    EXPECT_EQ(stored["SoundOffKey"], 1);
    EXPECT_EQ(stored["VibrationsOffKey"], 1);
}

class RandomBot : public ::testing::TestWithParam<std::uint64_t> {};

// One game-scene load: the random taps miss, the frog is run over, the fail screen's new-game
// control is pressed, and that second load ends the run.
TEST_P(RandomBot, MissesIsRunOverAndKeepsTheStoredLevel) {
    TempDir store;
    const json r = Played(Headless("random", GetParam(), store, {"--start-level", "2", "--max-attempts", "1"}));
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r["attempts"], 1);
    EXPECT_GE(r["misses"].get<int>(), 1);
    EXPECT_GE(r["run_overs"].get<int>(), 1);
    EXPECT_EQ(r["levels_completed"], 0);
    EXPECT_EQ(r["start_level"], 2);
    EXPECT_EQ(r["stored_level"], 2) << "a lost level is played again";
    // A light tap for every jump, bounce and run-over (and fall); a heavy one for every landing.
    const json& taps = r["haptics_requests"];
    EXPECT_GE(taps["light_impact"].get<int>(),
              r["jumps"].get<int>() + r["bounces"].get<int>() + r["run_overs"].get<int>())
        << taps.dump();
    EXPECT_GE(taps["heavy_impact"].get<int>(), r["landings"].get<int>()) << taps.dump();
    EXPECT_EQ(taps["medium_impact"], 0);
    EXPECT_EQ(r["errors_logged"], 0);
    EXPECT_EQ(r["warnings_logged"], 0) << "the run ended on the second load, not on its time budget";
}

// Seeds 2 and 9 jump into the underside of the next platform: never a landing, always a run-over.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomBot,
                         ::testing::Values(std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{4}, std::uint64_t{5},
                                           std::uint64_t{9}),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// A stored level past any a player reaches (a tampered settings file) plays the highest level: the
// same game as a run stored at that level, with one warning line, and the stored value is kept.
TEST(TamperedStoredLevel, PlaysTheHighestLevelWithOneWarning) {
    TempDir bound;
    json expected = Played(Headless("perfect", 3, bound, {"--start-level", "1000000", "--jumps", "6"}));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected["warnings_logged"], 0);
    EXPECT_GE(expected["landings"].get<int>(), 4) << expected.dump();
    for (const char* stored : {"100000000", "1000000000", "2147483646", "2147483647"}) {
        TempDir store;
        const FrogRun run = RunFrog(Headless("perfect", 3, store, {"--start-level", stored, "--jumps", "6"}));
        ASSERT_TRUE(run.Exited() && run.exitCode == 0) << stored << ": " << run.Describe();
        json r = ReportOf(run);
        ASSERT_TRUE(r.is_object()) << stored;
        EXPECT_NE(
            run.err.find(std::string("Level ") + stored + " is past the highest level 1000000; playing level 1000000"),
            std::string::npos)
            << run.err;
        EXPECT_EQ(r["warnings_logged"], 1) << stored;
        EXPECT_EQ(r["errors_logged"], 0) << stored;
        EXPECT_EQ(r["start_level"], std::stoll(stored));
        EXPECT_EQ(r["stored_level"], std::stoll(stored)) << "an unfinished level leaves the stored value";
        for (const char* field :
             {"start_level", "stored_level", "warnings_logged", "state_hash"}) {  // the hash covers the stored level
            r.erase(field);
            expected.erase(field);
        }
        EXPECT_EQ(Repeatable(r), Repeatable(expected)) << stored;
    }
}

struct LongRun {
    std::uint64_t seed;
    int jumps;
};

class RandomBotLongRun : public ::testing::TestWithParam<LongRun> {};

// Seeds whose frog once came to rest for a step beside a platform's end (wedged against a side border, or
// stopped dead by hitting the end, seed 205): that counted as a landing, the frog slid down past the
// run-over area and the game stalled for good.
TEST_P(RandomBotLongRun, EveryMissEndsInARunOver) {
    TempDir store;
    const LongRun& c = GetParam();
    RunLimits limits;
    limits.wall = std::chrono::seconds(400);  // tens of thousands of jumps: half a minute on a quiet machine
    const json r = Played(Headless("random", c.seed, store, {"--jumps", std::to_string(c.jumps)}), limits);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r["ended_on_time_budget"], false) << "a stalled game runs until its time budget";
    EXPECT_EQ(r["jumps"], c.jumps);
    EXPECT_EQ(r["misses"], r["run_overs"]) << r.dump();
    EXPECT_EQ(r["errors_logged"], 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomBotLongRun,
                         ::testing::Values(LongRun{116, 3000}, LongRun{42, 18300}, LongRun{205, 3000}),
                         [](const auto& info) { return "Seed" + std::to_string(info.param.seed); });

}  // namespace
}  // namespace e2e
