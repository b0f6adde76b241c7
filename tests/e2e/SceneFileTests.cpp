/*
 * Breaks a private copy of the game scene in one way per case, starts the game on that copy, and
 * checks that it exits with an error instead of crashing or playing on. The error text must name
 * the scene file and each part the case lists. A case either works on the file itself or goes
 * through Editing, which changes the parsed scene and writes it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/FrogProcess.h"
#include "e2e/SceneJson.h"
#include "e2e/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace e2e {
namespace {

using scenejson::ComponentOf;
using scenejson::ObjectAt;

struct BrokenScene {
    const char* name;
    // Takes the path rather than parsed JSON, so a case can also truncate or delete the file.
    std::function<void(const fs::path& file)> breakIt;
    std::vector<std::string> named;  // besides the file: the object, the component, the field
};

void PrintTo(const BrokenScene& s, std::ostream* os) { *os << s.name; }

// The change is captured by value because the returned function is stored in the case table and
// runs long after this call ends.
std::function<void(const fs::path&)> Editing(std::function<void(json&)> change) {
    return [change](const fs::path& file) { scenejson::Edit(file, change); };
}

class SceneFile : public ::testing::TestWithParam<BrokenScene> {};

TEST_P(SceneFile, ABrokenGameSceneIsRefusedWithWhereAndWhat) {
    TempDir assets, store;
    // The whole asset folder is copied, so the damage stays in a temporary directory and the scene
    // is the one thing wrong with it.
    fs::copy(SourceAssets(), assets.Path(), fs::copy_options::recursive);
    const fs::path file = assets.Path() / "scenes" / "game.json";
    GetParam().breakIt(file);

    const FrogRun run =
        RunFrog({"--headless", "--bot", "perfect", "--levels", "1", "--seed", "1", "--store", store.Str()},
                {{"FROG_ASSETS", assets.Str()}});
    ASSERT_TRUE(run.Exited()) << "a broken scene file must not crash the game: " << run.Describe();
    EXPECT_NE(run.exitCode, 0) << run.Describe();
    EXPECT_NE(run.err.find(file.string()), std::string::npos) << "the message names the file: " << run.err;
    // An empty list, as in Missing, leaves the file name as the only text required.
    for (const std::string& part : GetParam().named)
        EXPECT_NE(run.err.find(part), std::string::npos) << "the message names " << part << ": " << run.err;
    EXPECT_EQ(run.out, "") << "no report for a game that never started";
}

// Quotes in the expected parts belong to the text searched for: 'Frog' in quotes is not found
// inside FrogJetpack, so the object has to be named on its own.
INSTANTIATE_TEST_SUITE_P(
    GameScene, SceneFile,
    ::testing::Values(BrokenScene{"CutShort",
                                  [](const fs::path& file) {
    const auto size = fs::file_size(file);
    // Half of the file leaves the outermost JSON object unclosed, so parsing itself must fail.
    fs::resize_file(file, size / 2);
                                  },
                                  {"malformed JSON"}},
                      BrokenScene{"Missing", [](const fs::path& file) { fs::remove(file); }, {}},
                      BrokenScene{"UnknownComponent",
                                  Editing(
                                      [](json& s) {
    // The nested braces build the object {"type": "FrogJetpack"}, since the JSON library reads a
    // list of string-and-value pairs as an object.
    ObjectAt(s, "Frog")["components"].push_back({{"type", "FrogJetpack"}});
                                  }),
                                  {"'Frog'", "FrogJetpack"}},
    BrokenScene{"UnknownFieldOnAChild",
                Editing([](json& s) { ComponentOf(ObjectAt(s, "Vevevod/Crosshair"), "SpriteRenderer")["Glow"] = 1; }),
                {"'Vevevod/Crosshair'", "'SpriteRenderer'", "'Glow'"}},
    BrokenScene{"DanglingReference",
                Editing([](json& s) {
                    ComponentOf(ObjectAt(s, "Game"), "LastPlatformAssigner")["GroundPlatform"] = "Nowhere/Ground";
                }),
                {"'Game'", "'LastPlatformAssigner'", "'GroundPlatform'", "Nowhere/Ground"}},
    BrokenScene{"WrongValueType",
                Editing([](json& s) { ComponentOf(ObjectAt(s, "Game"), "LevelTracker")["TestLevel"] = "three"; }),
                {"'Game'", "'LevelTracker'", "'TestLevel'"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
