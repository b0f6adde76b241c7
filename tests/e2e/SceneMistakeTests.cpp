/*
 * Puts faults into copies of the real scene files and checks how the program refuses them. Each
 * Mistake in the table goes through one parameterised test, which runs the game and then
 * --check-scenes on the same copy and puts both runs to the same expectations. Two tests stand
 * apart: one for a piece without read permission, and one that checks the unchanged scenes and
 * then copies with several faults each. All of them judge by the exit code and by the text on
 * stderr.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/FrogProcess.h"
#include "e2e/SceneCopy.h"
#include "e2e/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace e2e {
namespace {

// A mistake a level designer makes in the real scene files, and what the refusal must name.
struct Mistake {
    const char* name;
    // Takes the copy as const because the edits change files on disk, not the SceneCopy itself.
    std::function<void(const SceneCopy&)> make;
    // This is the file the message must blame, not always the one changed: a piece turned into a
    // folder is blamed on game.json, which includes it.
    std::string file;                   // under scenes/: the file that holds the fault
    std::vector<std::string> mentions;  // the object, the field, what is wrong; the first is said once
};

// GoogleTest finds this by its name and argument type and prints the case's name in its messages.
void PrintTo(const Mistake& m, std::ostream* os) { *os << m.name; }

// Counts lines, not occurrences: a line that holds the part twice adds 1.
std::size_t LinesWith(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    std::size_t n = 0;
    for (std::string line; std::getline(lines, line);) n += line.find(part) != std::string::npos;
    return n;
}

class SceneMistake : public ::testing::TestWithParam<Mistake> {};

TEST_P(SceneMistake, IsRefusedOnceNamingTheFileTheObjectAndTheField) {
    const Mistake& m = GetParam();
    SceneCopy copy;
    m.make(copy);
    const std::string file = copy.File(m.file).string();
    // A failed ASSERT in here returns from the lambda only, so the test still goes on to the
    // checks after the call.
    auto expectNamed = [&](const FrogRun& run, const char* how) {
        ASSERT_TRUE(run.Exited()) << how << ": " << run.Describe();
        EXPECT_NE(run.exitCode, 0) << how << ": " << run.Describe();
        EXPECT_NE(run.err.find(file), std::string::npos) << how << " names " << file << ":\n" << run.err;
        for (const std::string& part : m.mentions)
            EXPECT_NE(run.err.find(part), std::string::npos) << how << " names " << part << ":\n" << run.err;
        EXPECT_EQ(LinesWith(run.err, m.mentions.front()), 1u) << how << ": one message, not one per frame:\n"
                                                              << run.err;
    };

    TempDir store;
    const FrogRun play =
        RunFrog({"--headless", "--bot", "perfect", "--levels", "1", "--seed", "1", "--store", store.Str()},
                {{"FROG_ASSETS", copy.Assets()}});
    expectNamed(play, "the game");
    EXPECT_EQ(play.out, "") << "no report for a game that never played";

    // FROG_ASSETS is not set for this run: the folder to check comes from the argument.
    expectNamed(RunFrog({"--check-scenes", copy.Scenes().string()}), "--check-scenes");
}

INSTANTIATE_TEST_SUITE_P(RealScenes, SceneMistake,
                         ::testing::Values(Mistake{"RequiredReferenceNull",
                                                   [](const SceneCopy& c) {
    // The match runs on to "Speed" because ReplaceText takes the first occurrence, and "Frog":
    // "Frog" alone also stands in the PlatformPositioner.
    c.ReplaceText("game.json", R"("Frog": "Frog", "Speed")", R"("Frog": null, "Speed")");
                                                   },
                                                   "game.json",
                                                   {"Vevevod/VevevodMover.AtCreation: Frog not set!",
                                                    "object 'Vevevod', component 'VevevodMover'"}},
                                           Mistake{"KeyWrittenTwiceInAPiece",
                                                   [](const SceneCopy& c) {
    // This has to be a text edit: a parsed JSON object holds one value per key, so EditJson could
    // not write the key twice.
    c.ReplaceText("pieces/platform.json", R"("Friction": 1,)", R"("Friction": 1, "Friction": 2,)");
                                                   },
                                                   "pieces/platform.json",
                                                   {"\"Friction\" is written twice", "component 'BoxCollider2D'"}},
                         Mistake{"TwoSiblingsOfOneName",
                                 [](const SceneCopy& c) {
    // The piece is a single object, so the search starts at its children. The message must still
    // give the full path from Canvas, which the piece's own names do not include.
    c.EditJson("pieces/ui/hud.json", [](json& hud) {
        json& bar = ObjectIn(hud["children"], "ProgressBar");
        bar["children"].push_back(ObjectIn(bar["children"], "Track"));
    });
                                 },
                                 "pieces/ui/hud.json",
                                 {"two objects named \"Track\" under 'Canvas/Hud/ProgressBar'"}},
                         Mistake{"SceneNamedOtherwise",
                                 [](const SceneCopy& c) {
    // Only the case of one letter differs, so this also holds the check to an exact comparison.
    c.ReplaceText("game.json", R"("scene": "game")", R"("scene": "Game")");
                                 },
                                 "game.json",
                                 {"field 'scene'", "\"Game\""}},
    Mistake{"MalformedPiece",
            [](const SceneCopy& c) { c.ReplaceText("pieces/ui/praise.json", "{", "{,"); },
            "pieces/ui/praise.json",
            {"malformed JSON", "line 1"}},
    Mistake{"PieceThatIsAFolder",
            [](const SceneCopy& c) {
    // The file has to go first, since a directory cannot be created under a name that a file
    // holds.
    fs::remove(c.File("pieces/ui/settings.json"));
    fs::create_directory(c.File("pieces/ui/settings.json"));
            },
            "game.json",
            {"pieces/ui/settings.json", "field 'include'", "not a regular file"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A piece the player's account cannot read says so and why (root reads every file: no such case there).
TEST(SceneMistakeUnreadable, APieceWithoutReadPermissionSaysItCannotBeRead) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file of any permission";
    SceneCopy copy;
    fs::permissions(copy.File("pieces/ui/hud.json"), fs::perms::none);
    const FrogRun run = RunFrog({"--check-scenes", copy.Scenes().string()});
    // EXPECT goes on after a failure, so a failed check here still lets the last line give the
    // permission back.
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.err.find("hud.json: cannot be read: Permission denied"), std::string::npos) << run.err;
    fs::permissions(copy.File("pieces/ui/hud.json"), fs::perms::owner_all);
}

TEST(SceneCheck, TheGamesOwnScenesAreCleanAndEveryFaultOfABrokenFolderIsSaid) {
    const FrogRun clean = RunFrog({"--check-scenes"});
    EXPECT_EQ(clean.exitCode, 0) << clean.Describe();
    EXPECT_NE(clean.out.find("no faults"), std::string::npos) << clean.out;
    EXPECT_EQ(clean.err, "");

    // A fault in each of two files, two components of one scene that fail at creation, and two PNG
    // pictures whose headers are whole and bodies cut off (play decodes one only when it is first
    // drawn): the day's sky, named in many places, and a sky of space, drawn only at a high score.
    // Each is said once, where it is first named.
    SceneCopy files, steps, pictures;
    // Both faults go into one copy, so a check that stopped at the first would miss the other.
    files.ReplaceText("pieces/level_complete_fx.json", "{", "{,");
    files.ReplaceText("privacy.json", R"("scene": "privacy")", R"("scene": "Privacy")");
    steps.ReplaceText("game.json", R"("Frog": "Frog", "Speed")", R"("Frog": null, "Speed")");
    steps.ReplaceText("game.json", R"({"type": "PlatformPositioner", "Frog": "Frog"})",
                      R"({"type": "PlatformPositioner", "Frog": null})");
    for (const char* cut : {"sprites/bg_day_0.png", "sprites/bg_space_1.png"}) {
        const fs::path png = fs::path(pictures.Assets()) / cut;
        // A PNG's signature and header chunk fill its first 33 bytes, so half of any file of 66
        // bytes or more still holds them whole.
        fs::resize_file(png, fs::file_size(png) / 2);
    }
    // Builds the start of the expected message: it blames the piece that holds the object,
    // backdrops.json, and gives the picture's full path inside this copy.
    const auto cutIn = [&](const char* object, const char* png) {
        return pictures.File("pieces/backdrops.json").string() + ": object '" + object +
               "', component 'SpriteRenderer', field 'Sprite': Cannot load sprite '" +
               (fs::path(pictures.Assets()) / png).string() + "'";
    };
    // The table holds pointers, so the three copies above must outlive the loop. The last text for
    // the pictures is a total: the day's sky, though named in many places, may add only one to it.
    const std::vector<std::pair<const SceneCopy*, std::vector<std::string>>> cases = {
        {&files,
         {files.File("pieces/level_complete_fx.json").string() + ": malformed JSON",
          files.File("privacy.json").string() + ": field 'scene'"}},
        {&steps,
         {"Vevevod/VevevodMover.AtCreation: Frog not set!", "object 'Vevevod', component 'VevevodMover'",
          "Probe/PlatformPositioner.AtCreation", "object 'Probe', component 'PlatformPositioner'"}},
        {&pictures,
         {cutIn("BgStack/Sky", "sprites/bg_day_0.png"), cutIn("BgSpace1/Sky", "sprites/bg_space_1.png"),
          "frogclimb: 2 faults in"}}};
    for (const auto& [copy, faults] : cases) {
        // FROG_ASSETS names the same copy as the folder argument, because the expected sprite
        // messages contain that copy's paths.
        const FrogRun broken = RunFrog({"--check-scenes", copy->Scenes().string()}, {{"FROG_ASSETS", copy->Assets()}});
        EXPECT_EQ(broken.exitCode, 1) << broken.Describe();
        for (const std::string& fault : faults)
            EXPECT_NE(broken.err.find(fault), std::string::npos) << fault << " in:\n" << broken.err;
        EXPECT_EQ(broken.out, "");
    }
}

}  // namespace
}  // namespace e2e
