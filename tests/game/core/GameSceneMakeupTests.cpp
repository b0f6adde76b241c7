// The built game scene holds every component the game needs, on the object that needs it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Log.h"

namespace {

using nlohmann::json;

constexpr double Dt = 1.0 / 60.0;
// Marks a row whose component may sit on any object. PrintTo and HoldsTheComponent both tell such
// a row by the first character of `on`, not by comparing pointers.
constexpr const char* Anywhere = "";

// `type` must equal the scene file's "type" string in full, dotted prefix included:
// "settings.SettingsAudio" is not matched by "SettingsAudio". Copying a row copies only the
// pointers, so both fields should point at string literals, which outlive the tests.
struct Needed {
    const char* type;
    const char* on;  // object path from the root, "$Template/child" inside a template, Anywhere
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Needed. Without it a failing case would print its parameter as raw bytes.
void PrintTo(const Needed& n, std::ostream* os) { *os << n.type << " on " << (*n.on ? n.on : "any object"); }

// One line per component type. PlatformMover, PlatformMoverVertical, PlatformMoverHotizontal and
// LastPlatform are attached by the game to a platform when it is assigned, so they are not listed.
const Needed NeededComponents[] = {
    // The frog
    {"FrogMover", "Frog"},
    {"PathMover", "Frog"},
    {"FrogLandDetector", "Frog"},
    {"FrogDestroyer", "Frog"},
    {"FrogAnimator", "Frog"},
    {"Rigidbody2D", "Frog"},
    {"BoxCollider2D", "Frog"},
    // The Vevevod, its figure and crosshair
    {"VevevodMover", "Vevevod"},
    {"PathMover", "Vevevod"},
    {"VevevodToggler", Anywhere},
    {"CrosshairColor", Anywhere},
    {"PathLine", Anywhere},
    {"TouchGesture", Anywhere},
    // Placement and platforms
    {"PlatformPositioner", "Probe"},
    {"PathMover", "Probe"},
    {"PlatformCreator", Anywhere},
    {"PlatformMoveAssigner", Anywhere},
    {"LastPlatformAssigner", Anywhere},
    {"PlatformDestroyer", "$Platform"},
    {"PlatformLandAnimator", "$Platform"},
    {"PlatformLook", "$Platform"},
    {"LastPlatformSpriteFixer", "$Platform"},
    {"PlatformCapScaleFixer", "$Platform/Look/LeftCap"},
    {"PlatformCapScaleFixer", "$Platform/Look/RightCap"},
    {"PlatformStopTrigger", "$Platform/StopArea"},
    {"PlatformDestroyer", "Ground"},
    {"ContactSmokeEffect", Anywhere},
    // Camera, walls and run-over
    {"CameraMover", "Camera"},
    {"SideBorder", "LeftBorder"},
    {"SideBorder", "RightBorder"},
    {"WallMover", "LeftBorder"},
    {"WallMover", "RightBorder"},
    {"WallMover", "TopWall"},
    {"BottomWallMover", "BottomWall"},
    {"RunOverTrigger", "BottomWall/RunOver"},
    // Level flow and scoring
    {"LevelTracker", Anywhere},
    {"ScoreTracker", Anywhere},
    {"io.tavlo.GameCounter", Anywhere},
    // Menus and set-up
    {"io.tavlo.startmenu.StartMenu", Anywhere},
    {"io.tavlo.startmenu.StartMenuDidShow", Anywhere},
    {"GameOverUi", Anywhere},
    {"GameOverAnimator", Anywhere},
    {"NewGameBtn", Anywhere},
    {"GameOverBtnArt", "Canvas/GameOver/Panel/NewGameBtn"},
    {"Force60Fps", Anywhere},
    {"SafeAreaCanvas", Anywhere},
    {"tavlo.ads.BannerTestCanvas", Anywhere},
    // Progress
    {"tavlo.progressbar.ProgressBar", "Canvas/Hud/ProgressBar"},
    {"tavlo.progressbar.ProgressBarFill", "Canvas/Hud/ProgressBar/Fill"},
    {"LevelProgressBarMover", "Canvas/Hud/ProgressBar"},
    {"ProgressBarToggler", Anywhere},
    {"StartLevelText", Anywhere},
    {"SuperlativeShower", "Canvas/Praise"},
    {"ExtraHardJumpShower", Anywhere},
    {"LevelCompleteEffects", "LevelEffects"},
    // Backdrop
    {"CurrBgFinder", "Camera"},
    {"BgStacker", "Backdrop"},
    {"LevelBgStacks", "Backdrop/Day"},
    // Level 1's lessons
    {"FreezeTutorial", "Canvas/FreezeTutorial"},
    {"Button", "Canvas/FreezeTutorial/Hand"},
    {"TextTutorialToggler", "Canvas/TextTutorial"},
    {"DestoryBeforeFreeze", Anywhere},
    // Haptics
    {"Vibrator", Anywhere},
    {"VibratorTrigger", Anywhere},
    // Settings
    {"SettingsToggler", "Canvas/Settings"},
    {"PrivacyLoader", Anywhere},
    {"settings.SettingsAnimator", "Canvas/Settings/Panel"},
    {"settings.SettingsAudio", "Canvas/Settings/Panel/Tray/Sound"},
    {"settings.SettingsVibrations", "Canvas/Settings/Panel/Tray/Vibrations"},
    {"settings.SettingsPrivacy", "Canvas/Settings/Panel/Tray/Privacy"},
    // Music, sounds, slow motion and the dramatic jump
    {"AudioSource", "Music"},
    {"MusicSelector", "Music"},
    {"MusicTrigger", "Music"},
    {"JumpSound", Anywhere},
    {"ChompSound", Anywhere},
    {"ContactSound", Anywhere},
    {"LandingSounds", Anywhere},
    {"BoomSound", Anywhere},
    {"LevelCompleteSound", Anywhere},
    {"ButtonTapSound", Anywhere},
    {"tavlo.slowmo.SlowMoToggler", Anywhere},
    {"DramaticJumpToggler", Anywhere},
    {"RedAlert", "Canvas/RedAlert"},
};

using TypesByPath = std::map<std::string, std::set<std::string>>;

// Walks an object and its children depth first, filing component types under the full path. The
// prefix matters only at a root: the template "Platform" is filed as "$Platform", and its child
// "StopArea" takes that as its parent and becomes "$Platform/StopArea", so the recursive call need
// not pass the prefix on.
void Collect(const json& o, const std::string& parent, TypesByPath& out, const char* rootPrefix = "") {
    const std::string name = o.at("name").get<std::string>();
    const std::string path = parent.empty() ? rootPrefix + name : parent + "/" + name;
    // The entry is made even for an object without components, which lets the test tell a missing
    // object from a missing component. Siblings of the same name share one path, so their types
    // merge into one set.
    auto& types = out[path];
    // "components" and "children" may be left out and then count as empty, while a missing "name"
    // or "type" throws.
    for (const json& c : o.value("components", json::array())) types.insert(c.at("type").get<std::string>());
    for (const json& child : o.value("children", json::array())) Collect(child, path, out);
}

// Reads the scene file as plain JSON without building a scene. The static is filled on the first
// call, so all cases run in one process share a single parse.
const TypesByPath& GameSceneTypes() {
    static const TypesByPath types = [] {
        TypesByPath t;
        const auto file = engine::SceneFile::Load(engine::AssetPath("scenes/game.json"));
        for (const json& o : file->Document().at("objects")) Collect(o, "", t);
        // Templates are optional, unlike "objects". The "$" keeps a template apart from a root
        // object of the same name.
        for (const json& o : file->Document().value("templates", json::array())) Collect(o, "", t, "$");
        return t;
    }();
    return types;
}

class GameSceneMakeup : public ::testing::TestWithParam<Needed> {};

// Each table row runs as its own case, so one missing component does not hide the next.
TEST_P(GameSceneMakeup, HoldsTheComponent) {
    const Needed& n = GetParam();
    const TypesByPath& types = GameSceneTypes();
    if (*n.on) {
        const auto it = types.find(n.on);
        // Has to be an ASSERT: it leaves the test before the next line would dereference end().
        ASSERT_NE(it, types.end()) << "no object " << n.on << " in the game scene";
        EXPECT_TRUE(it->second.count(n.type)) << n.type << " is not on " << n.on;
        return;
    }
    bool found = false;
    // Template paths are in the map too, so a component carried only by a template satisfies an
    // Anywhere row.
    for (const auto& [path, set] : types) found = found || set.count(n.type);
    EXPECT_TRUE(found) << "no object of the game scene carries " << n.type;
}

// Cases are named by their index in the table, so a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(GameScene, GameSceneMakeup, ::testing::ValuesIn(NeededComponents));

// Every component of the real scene is created and enabled without a null-reference or other error.
TEST(GameSceneLoad, StartsWithoutAnErrorLine) {
    // Declared ahead of the engine so that it is already in place while the touch service, the
    // scene load and the frame run.
    engine::LogCapture log;
    engine::Engine engine;
    engine::TouchService touches(engine);  // the game's tap recognizer needs it, as in the app
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    engine.LoadSceneNow("game");
    // One frame is run after the load so that errors logged during it count as well.
    engine.Frame(Dt);
    // On failure the message quotes the first error line; the count is tested before [0] so an
    // empty list is never indexed.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u)
        << (log.Count(engine::LogLevel::Error) ? log.Texts(engine::LogLevel::Error)[0] : "");
}

}  // namespace
