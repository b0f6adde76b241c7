#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/FrogProcess.h"
#include "e2e/TempDir.h"

using nlohmann::json;

namespace e2e {
namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A bot's game, recorded, plays back without the bot to the same end; a recording whose touches were
// changed no longer does, and says so.
TEST(Replay, ARecordedGameEndsTheSameWithoutItsBot) {
    TempDir store, files;
    const std::string rec = files / "game.rec";
    // The long game outlasts the budget of game time that a run without a goal gets (900 s).
    for (const auto& [bot, jumps] : {std::pair{"random", "30"}, {"perfect", "30"}, {"random", "400"}}) {
        SCOPED_TRACE(std::string(bot) + " " + jumps);
        const FrogRun played = RunFrog({"--headless", "--bot", bot, "--jumps", jumps, "--seed", "21", "--start-level",
                                        "3", "--store", store.Str(), "--record", rec});
        ASSERT_TRUE(played.Exited() && played.exitCode == 0) << played.Describe();
        const json original = ReportOf(played);
        ASSERT_TRUE(original.contains("state_hash")) << played.out;
        if (std::string(jumps) == "400") {
            ASSERT_GT(original["game_seconds"].get<double>(), 900.0);
        }

        const FrogRun replayed = RunFrog({"--replay", rec});
        ASSERT_TRUE(replayed.Exited() && replayed.exitCode == 0) << replayed.Describe();
        const json again = ReportOf(replayed);
        EXPECT_EQ(again["state_hash"], original["state_hash"]);
        EXPECT_EQ(again["replay"]["matches"], true);
        for (const char* field :
             {"jumps", "landings", "misses", "run_overs", "score", "stored_level", "platforms_created", "game_seconds"})
            EXPECT_EQ(again[field], original[field]) << field;
    }

    // The same recording with its last tap taken out ends elsewhere.
    json doc = json::parse(ReadText(rec));
    ASSERT_GE(doc["inputs"].size(), 2u);
    doc["inputs"].erase(doc["inputs"].end() - 2, doc["inputs"].end());
    WriteText(rec, doc.dump());
    const FrogRun changed = RunFrog({"--replay", rec});
    ASSERT_TRUE(changed.Exited()) << changed.Describe();
    EXPECT_EQ(changed.exitCode, 1) << changed.Describe();
    EXPECT_NE(changed.err.find("no longer plays the same"), std::string::npos) << changed.err;
    EXPECT_EQ(ReportOf(changed)["replay"]["matches"], false);
}

// A committed game (the perfect bot winning level 3) still plays the same on this build. When a change
// to the game is meant to change it, record it again:
//   build/frogclimb --headless --bot perfect --seed 5 --start-level 3 --levels 1 --store "$(mktemp -d)"
//       --record tests/e2e/recordings/level3.rec
TEST(Replay, TheCommittedLevelStillPlaysTheSame) {
    const std::string rec = std::string(FROG_SOURCE_DIR) + "/tests/e2e/recordings/level3.rec";
    const FrogRun run = RunFrog({"--replay", rec});
    ASSERT_TRUE(run.Exited()) << run.Describe();
    EXPECT_EQ(run.exitCode, 0) << run.Describe()
                               << "\n(if the change is meant, record it again: see the comment above)";
    const json report = ReportOf(run);
    EXPECT_EQ(report["levels_completed"], 1);
    EXPECT_EQ(report["replay"]["matches"], true);
}

TEST(Replay, ABrokenRecordingIsRefusedWithItsName) {
    TempDir files;
    const std::string rec = files / "broken.rec";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"NotJson", "frames"},
        {"NoHeader", R"({"seed": 1})"},
        {"InputsOutOfOrder", R"({"frogclimb_recording": 1, "seed": 1, "window": [540, 960], "settings": {},
            "frames": [[0.0166, 10]], "inputs": [[5, "down", 1, 1, 1], [2, "up", 1, 0, 0]], "state_hash": ""})"},
        {"FrameTooLong", R"({"frogclimb_recording": 1, "seed": 1, "window": [540, 960], "settings": {},
            "frames": [[1e9, 10]], "inputs": [], "state_hash": ""})"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        WriteText(rec, text);
        const FrogRun run = RunFrog({"--replay", rec});
        ASSERT_TRUE(run.Exited()) << run.Describe();
        EXPECT_EQ(run.exitCode, 2) << run.Describe();
        EXPECT_NE(run.err.find("broken.rec"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace e2e
