/*
 * Tests the settings entry of the game scene: its sliding panel and its sound, haptics and privacy
 * buttons. Most tests load a small scene written as JSON, click through the button components and
 * compare picture, volume, haptic output and animator state with the stored value. A store in a
 * temporary folder is reopened from disk to show when a choice is really written. The volume, the
 * haptics device and the shared store are global, so the helper structs install them before the
 * engine exists and put neutral ones back afterwards. The last two tests use the real game scene.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameEvents.h"
#include "game/haptics/Vibrator.h"
#include "game/settings/SettingsAnimator.h"
#include "game/settings/SettingsAudio.h"
#include "game/settings/SettingsVibrations.h"
#include "game/ui/StartMenuDidShow.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double Dt = 1.0 / 60.0;
constexpr const char* SoundKey = "SoundOffKey";
constexpr const char* VibrationsKey = "VibrationsOffKey";
// This and the next text are compared with the log word for word, so they have to match what the
// game code writes.
constexpr const char* VibrationsLine = "No listener attached to OnToggleVibrations, button will have no effect!";
constexpr const char* PrivacyLine = "No listener attached to OnPrivacyButtonTap, button will have no effect!";

// The settings entry with its panel and three buttons, the haptics and the privacy loader; parts
// can be left out to show what their absence does.
json PanelScene(bool withHaptics = true, bool withLoader = true) {
    // The order of objects, children and components matters: parts are removed by index, below and
    // in the test of missing pictures.
    json s = json::parse(R"({"scene": "game", "objects": [
      {"name": "Haptics", "components": [{"type": "Vibrator"}, {"type": "VibratorTrigger"}]},
      {"name": "Canvas", "children": [
        {"name": "Settings", "components": [
           {"type": "Animator", "UpdateMode": "RealTime", "States": {
              "Shown": {"entry": true, "length": 1}, "Out": {"length": 1}, "In": {"length": 1},
              "*": {"on": {"out": "Out", "in": "In"}}}},
           {"type": "SettingsToggler"},
           {"type": "PrivacyLoader"}],
         "children": [
           {"name": "Panel", "components": [
              {"type": "Animator", "States": {
                 "Closed": {"entry": true, "length": 1}, "Open": {"length": 1}, "Close": {"length": 1},
                 "*": {"on": {"Open": "Open", "Close": "Close"}}}},
              {"type": "settings.SettingsAnimator"}]},
           {"name": "Sound", "components": [{"type": "Image"},
              {"type": "settings.SettingsAudio", "On": "sprites/sound_on.svg", "Off": "sprites/sound_off.svg"},
              {"type": "Button", "OnClick": ["Canvas/Settings/Sound.settings.SettingsAudio.ChangeSoundSettings"]}]},
           {"name": "Vibrations", "components": [{"type": "Image"},
              {"type": "settings.SettingsVibrations", "On": "sprites/vibration_on.svg", "Off": "sprites/vibration_off.svg"},
              {"type": "Button", "OnClick": ["Canvas/Settings/Vibrations.settings.SettingsVibrations.ChangeSettings"]}]},
           {"name": "Privacy", "components": [{"type": "Image"}, {"type": "settings.SettingsPrivacy"},
              {"type": "Button", "OnClick": ["Canvas/Settings/Privacy.settings.SettingsPrivacy.LoadPrivacyScene"]}]}]}]}
    ]})");
    // Takes out the first object, the haptics one, which moves Canvas from index 1 to 0. The next
    // line therefore reaches Canvas through back(), where its index makes no difference; component
    // 2 of Settings is the PrivacyLoader.
    if (!withHaptics) s["objects"].erase(0);
    if (!withLoader) s["objects"].back()["children"][0]["components"].erase(2);
    return s;
}

// A store in a fresh folder, so "saved at once" can be read back from the disk.
struct StoreFolder {
    fs::path folder;
    StoreFolder() {
        std::string pattern = (fs::temp_directory_path() / "frogsettings-XXXXXX").string();
        // mkdtemp replaces the X characters in place and creates the folder, so it needs a
        // writable string, and pattern holds the real name afterwards. It returns null on failure;
        // since the constructor then throws, the destructor does not run.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        engine::Store::Open(folder);
    }
    ~StoreFolder() {
        // The shared store is moved off the folder before the folder is deleted. The error code
        // keeps remove_all from throwing inside a destructor.
        engine::Store::OpenInMemory();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Opens a second store on the same folder, so it sees what has been written to disk and not
    // what the shared store merely holds in memory. An empty result means the key is absent, which
    // the tests must tell apart from a stored 0.
    std::optional<int> OnDisk(const char* key) const {
        engine::Store disk(folder);
        if (!disk.HasKey(key)) return std::nullopt;
        return disk.GetInt(key);
    }
};

struct Haptics {
    // Shared with the global haptics, so that a test can read and clear what the game code sent.
    std::shared_ptr<engine::RecordingHaptics> rec = std::make_shared<engine::RecordingHaptics>();
    Haptics() { engine::Haptics::Use(rec); }
    ~Haptics() { engine::Haptics::Use(nullptr); }
};

struct SettingsGame {
    // store and haptics stand before engine on purpose: they are ready before a scene can load,
    // and the engine with its components is destroyed while they are still in place.
    StoreFolder store;
    Haptics haptics;
    engine::Engine engine;
    int privacyLoads = 0;

    // Registers the scenes without loading one, which leaves the test room to put values into the
    // store before Load.
    explicit SettingsGame(const json& scene = PanelScene()) {
        engine::AudioListener::SetVolume(0.5f);  // neither of the values the button sets
        auto file = engine::SceneFile::Parse(scene.dump(), "game.json");
        engine.RegisterScene("game", [file](engine::Scene& s) { file->Build(s); });
        engine.RegisterScene("privacy", [this](engine::Scene&) { ++privacyLoads; });
    }
    ~SettingsGame() { engine::AudioListener::SetVolume(1.0f); }
    // The first frame belongs to loading here: the sound choice is applied at creation, but the
    // haptics choice only on that frame.
    void Load() {
        engine.LoadSceneNow("game");
        engine.Frame(Dt);
    }
    engine::SceneObject& Obj(const std::string& path) { return *engine.ActiveScene().Find(path); }
    void Click(const std::string& path) {
        Obj(path).GetComponent<engine::Button>()->Click();
        engine.Frame(Dt);
    }
    std::string Picture(const std::string& path) { return Obj(path).GetComponent<engine::Image>()->Sprite.Path(); }
    std::string State(const std::string& path) { return Obj(path).GetComponent<engine::Animator>()->CurrentState(); }
    // Raises a landing and looks at once whether a haptic code was recorded, without running a
    // frame. Clearing first means that a code from an earlier event cannot count.
    bool HapticsReachTheDevice() {
        haptics.rec->Clear();
        FrogLandDetectorEvents::OnLand.Raise({0.0f, 0.0f}, nullptr, false);
        return !haptics.rec->HapticCodes().empty();
    }
};

struct StoredCase {
    const char* name;
    std::optional<int> stored;
    bool on;
};

class StoredSwitches : public ::testing::TestWithParam<StoredCase> {};

// 0 or absent is on, anything else off; a tap flips the choice and writes 0 or 1 to the disk at once.
TEST_P(StoredSwitches, SoundAppliesAtCreationAndEachTapIsSavedAtOnce) {
    const StoredCase& c = GetParam();
    SettingsGame game;
    if (c.stored) engine::Store::Shared().SetInt(SoundKey, *c.stored);
    game.Load();
    const char* on = "sprites/sound_on.svg";
    const char* off = "sprites/sound_off.svg";
    EXPECT_EQ(engine::AudioListener::Volume(), c.on ? 1.0f : 0.0f);
    EXPECT_EQ(game.Picture("Canvas/Settings/Sound"), c.on ? on : off);
    // Holds for the stored cases too: SetInt above changed the shared store in memory, and loading
    // the scene must not write it to disk.
    EXPECT_EQ(game.store.OnDisk(SoundKey), std::nullopt) << "reading stores nothing";

    game.Click("Canvas/Settings/Sound");
    EXPECT_EQ(engine::AudioListener::Volume(), c.on ? 0.0f : 1.0f);
    EXPECT_EQ(game.Picture("Canvas/Settings/Sound"), c.on ? off : on);
    // The case Two shows why 0 and 1 are expected and not the old value: 2 counts as off, the
    // first tap turns the sound on and writes 0, the second turns it off and writes 1.
    EXPECT_EQ(game.store.OnDisk(SoundKey), c.on ? 1 : 0);

    game.Click("Canvas/Settings/Sound");
    EXPECT_EQ(engine::AudioListener::Volume(), c.on ? 1.0f : 0.0f);
    EXPECT_EQ(game.store.OnDisk(SoundKey), c.on ? 0 : 1);
}

TEST_P(StoredSwitches, HapticsApplyOnTheFirstFrameAndEachTapIsPassedOnAndSavedAtOnce) {
    const StoredCase& c = GetParam();
    SettingsGame game;
    if (c.stored) engine::Store::Shared().SetInt(VibrationsKey, *c.stored);
    engine::LogCapture log;
    game.Load();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(game.HapticsReachTheDevice(), c.on);
    EXPECT_EQ(game.Picture("Canvas/Settings/Vibrations"),
              c.on ? "sprites/vibration_on.svg" : "sprites/vibration_off.svg");

    game.Click("Canvas/Settings/Vibrations");
    // The probe raises a new landing, so this shows that the tap reached the vibrator and did not
    // just change the picture.
    EXPECT_EQ(game.HapticsReachTheDevice(), !c.on) << "the switch counts from the next event";
    EXPECT_EQ(game.store.OnDisk(VibrationsKey), c.on ? 1 : 0);
}

// Both tests above run with each of these values. Two and Negative pin down that anything but 0
// counts as off, not just 1.
INSTANTIATE_TEST_SUITE_P(Values, StoredSwitches,
                         ::testing::Values(StoredCase{"Absent", std::nullopt, true}, StoredCase{"Zero", 0, true},
                                           StoredCase{"One", 1, false}, StoredCase{"Two", 2, false},
                                           StoredCase{"Negative", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The vibrator starts unblocked in every run of the scene: the stored "off" must block it again.
TEST(SettingsPanel, HapticsOffIsPassedOnAtEveryScenePassEvenUnchanged) {
    SettingsGame game;
    engine::Store::Shared().SetInt(VibrationsKey, 1);
    for (int run = 0; run < 3; ++run) {
        // Each pass builds a new vibrator while the stored 1 stays the same, so the button has to
        // pass its value on even though nothing changed since the last load.
        game.Load();
        ASSERT_TRUE(Vibrator::Instance);
        EXPECT_TRUE(Vibrator::Instance->IsBlocked()) << "run " << run;
        EXPECT_FALSE(game.HapticsReachTheDevice()) << "run " << run;
    }
}

TEST(SettingsPanel, OpenCloseAlternatesStartingWithOpenInEveryRun) {
    SettingsGame game;
    for (int run = 0; run < 2; ++run) {
        game.Load();
        EXPECT_EQ(game.State("Canvas/Settings/Panel"), "Closed");
        // Fetched anew in each run, because the load replaces the object and its component.
        auto& panel = *game.Obj("Canvas/Settings/Panel").GetComponent<settings::SettingsAnimator>();
        for (const char* expected : {"Open", "Close", "Open", "Close"}) {
            panel.OpenOrClose();
            game.engine.Frame(Dt);
            EXPECT_EQ(game.State("Canvas/Settings/Panel"), expected) << "run " << run;
        }
        // The four calls above end on a closed panel, so a state kept from run to run would go
        // unnoticed. This fifth call makes the count odd and would show it in the next run.
        panel.OpenOrClose();  // left open: the next run still starts closed
    }
}

TEST(SettingsPanel, EntryGoesOutWhenPlayStartsAndComesInWithTheGameOverScreen) {
    SettingsGame game;
    game.Load();
    EXPECT_EQ(game.State("Canvas/Settings"), "Shown");
    // The small scene has no menu or game-over screen, so the tests raise their events directly.
    io::tavlo::startmenu::StartMenuEvents::OnHide.Raise();
    game.engine.Frame(Dt);
    EXPECT_EQ(game.State("Canvas/Settings"), "Out");
    GameOverUiEvents::OnShow.Raise();
    game.engine.Frame(Dt);
    EXPECT_EQ(game.State("Canvas/Settings"), "In");
}

TEST(SettingsPanel, PrivacyButtonLeavesForThePrivacyScene) {
    SettingsGame game;
    engine::LogCapture log;
    game.Load();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    game.Click("Canvas/Settings/Privacy");
    EXPECT_EQ(game.privacyLoads, 1);
    EXPECT_EQ(game.engine.ActiveScene().Name(), "privacy");
}

TEST(SettingsPanel, MissingListenersAreReportedOnceAndTheButtonsStillSwitch) {
    SettingsGame game(PanelScene(false, false));
    engine::LogCapture log;
    game.Load();
    // The whole list is compared, so the number of errors and their order count: haptics first,
    // then privacy.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), (std::vector<std::string>{VibrationsLine, PrivacyLine}));
    game.Click("Canvas/Settings/Vibrations");
    EXPECT_EQ(game.Picture("Canvas/Settings/Vibrations"), "sprites/vibration_off.svg");
    EXPECT_EQ(game.store.OnDisk(VibrationsKey), 1);
    game.Click("Canvas/Settings/Privacy");
    EXPECT_EQ(game.privacyLoads, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << "the lines come on the first frame only";
}

TEST(SettingsPanel, ButtonsWithoutTheirPicturesFailAndLeaveTheStoredChoiceUnapplied) {
    json scene = PanelScene();
    // A reference into scene, so the removals change the scene that is built below. Index 1 is
    // Canvas, as the haptics object is kept here; its children are the panel at 0, sound at 1 and
    // haptics at 2.
    auto& buttons = scene["objects"][1]["children"][0]["children"];
    buttons[1]["components"][1].erase("Off");  // the sound button
    buttons[2]["components"].erase(0);         // the haptics button loses its image
    buttons[0]["components"].erase(0);         // the panel loses its animator
    SettingsGame game(scene);
    // Both stored values mean off. Applied, they would give volume 0 and blocked haptics, so the
    // 0.5 set by SettingsGame and the working haptics below prove that they were not.
    engine::Store::Shared().SetInt(SoundKey, 1);
    engine::Store::Shared().SetInt(VibrationsKey, 1);
    engine::LogCapture log;
    game.Load();
    // One error for each damaged part: sound button, haptics button and panel.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
    EXPECT_EQ(engine::AudioListener::Volume(), 0.5f) << "the listener volume is left alone";
    EXPECT_TRUE(game.HapticsReachTheDevice()) << "haptics stay unblocked";
}

// The real scene: a first launch shows both switches on; the real buttons switch and store.
TEST(SettingsPanel, RealGameSceneFirstLaunchAndItsButtons) {
    StoreFolder store;
    Haptics haptics;
    engine::LogCapture log;
    engine::Engine engine;
    engine::TouchService touches(engine);
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    engine.LoadSceneNow("game");
    engine.Frame(Dt);
    engine::Scene& s = engine.ActiveScene();
    const std::string tray = "Canvas/Settings/Panel/Tray/";
    ASSERT_NE(s.Find(tray + "Sound"), nullptr);
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
    EXPECT_EQ(s.Find(tray + "Sound")->GetComponent<engine::Image>()->Sprite.Path(), "sprites/sound_on.svg");
    EXPECT_EQ(s.Find(tray + "Vibrations")->GetComponent<engine::Image>()->Sprite.Path(), "sprites/vibration_on.svg");
    EXPECT_FALSE(Vibrator::Instance->IsBlocked());
    // Looks for the two listener lines alone: in the full scene both events must have found their
    // listeners by the first frame.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, VibrationsLine));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, PrivacyLine));

    auto& panel = *s.Find("Canvas/Settings/Panel")->GetComponent<engine::Animator>();
    s.Find("Canvas/Settings/Panel/Toggle")->GetComponent<engine::Button>()->Click();
    engine.Advance(0.5);
    EXPECT_EQ(panel.CurrentState(), "Open");
    s.Find(tray + "Sound")->GetComponent<engine::Button>()->Click();
    s.Find(tray + "Vibrations")->GetComponent<engine::Button>()->Click();
    // No frame has run since the clicks, so volume, block and disk must all have changed inside
    // the click itself.
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
    EXPECT_TRUE(Vibrator::Instance->IsBlocked());
    // On a first launch both switches are on, so the first tap turns each off, which is stored as
    // 1.
    EXPECT_EQ(store.OnDisk(SoundKey), 1);
    EXPECT_EQ(store.OnDisk(VibrationsKey), 1);
    // The volume is global and this test has no SettingsGame to reset it, so it is put back by
    // hand.
    engine::AudioListener::SetVolume(1.0f);

    // The play control hides the menu: the entry slides out.
    s.Find("Canvas/StartMenu/PlayButton")->GetComponent<engine::Button>()->Click();
    engine.Advance(0.5);
    EXPECT_EQ(s.Find("Canvas/Settings")->GetComponent<engine::Animator>()->CurrentState(), "Out");
}

// A later load skips the menu: "out" on the first frame, and "in" only with the game-over screen.
TEST(SettingsPanel, RealGameSceneWithTheMenuSkippedGoesOutOnTheFirstFrame) {
    StoreFolder store;
    Haptics haptics;
    engine::Engine engine;
    engine::TouchService touches(engine);
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    engine.LoadSceneNow("game");
    engine.Frame(Dt);
    // The first load shows the menu and is needed just for that; this second one in the same
    // process is the case under test.
    engine.LoadSceneNow("game");  // the menu was shown in this run
    engine.Frame(Dt);
    engine.Frame(Dt);
    // Taken after the second load, since that replaced the objects of the first scene.
    auto& entry = *engine.ActiveScene().Find("Canvas/Settings")->GetComponent<engine::Animator>();
    EXPECT_EQ(entry.CurrentState(), "Out");
    // Two more seconds show that the entry does not come back by itself; it takes the event raised
    // next.
    engine.Advance(2.0);
    EXPECT_EQ(entry.CurrentState(), "Out");
    GameOverUiEvents::OnShow.Raise();
    engine.Frame(Dt);
    EXPECT_EQ(entry.CurrentState(), "In");
}

}  // namespace
