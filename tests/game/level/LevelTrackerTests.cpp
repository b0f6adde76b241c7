/*
 * Drives a LevelTracker through whole games and compares the events it raises, kept as lines of
 * text, and the level it leaves on disk. A level is read from the store or forced by TestLevel,
 * announced with a size of level + 2, and platform creations are counted until one reaches that
 * size. A landing flagged as last then stores the next level and raises the completion event.
 * Tests must set the stored level and testLevel before loading, and create a platform before
 * landing, because Land uses the newest one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/events/Event.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "game/core/GameEvents.h"
#include "game/level/LevelTracker.h"

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::Store;
using StartMenuEvents = io::tavlo::startmenu::StartMenuEvents;

namespace {

// A game scene reduced to its level tracker, over a store kept in a fresh folder.
class LevelTracking : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs the six trailing X characters and overwrites them in place, so the pattern
        // is a writable string that holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "froglevel-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Store::Open(folder);
        // The builder reads testLevel through this at each load, so a test can set it after SetUp
        // as long as it does so before loading.
        engine.RegisterScene("game", [this](engine::Scene& s) {
            auto tracker = std::make_unique<LevelTracker>();
            tracker->TestLevel = testLevel;
            s.CreateObject("Trackers").Attach(std::move(tracker), false);
        });
    }
    void TearDown() override {
        // Moves the shared store off the folder before the folder is deleted.
        Store::OpenInMemory();
        // With an error code remove_all does not throw, so a failed cleanup does not fail the
        // test.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Loads the game scene and lets play start the way a reload does: the menu only hides.
    void StoreLevel(std::optional<int> stored) {
        // Leaves the key absent, which is the state of a first run and differs from a stored 0.
        if (!stored) return;
        Store::Shared().SetInt("LevelKey", *stored);
        Store::Shared().Save();
    }
    void LoadAndPlay() {
        engine.LoadSceneNow("game");
        // No OnShow comes first, so the tracker has to announce the level on the hide itself.
        StartMenuEvents::OnHide.Raise();
    }
    void CreatePlatforms(int n) {
        for (int i = 0; i < n; ++i) {
            // Names go on from the length of the list, so after two platforms the next one is
            // Platform2. The list is not emptied on a reload, and older entries then belong to a
            // scene that is gone; use the newest ones.
            platforms.push_back(&engine.ActiveScene().CreateObject("Platform" + std::to_string(platforms.size())));
            PlatformCreatorEvents::OnCreate.Raise(platforms.back());
        }
    }
    void Land(bool isLastPlatform) { FrogLandDetectorEvents::OnLand.Raise({0, 1}, platforms.back(), isLastPlatform); }

    // The level written to the disk, as the next run of the program reads it.
    std::optional<int> StoredOnDisk() {
        // A separate store object reads the folder anew, so a value set in the shared store but
        // not saved does not show up here.
        Store reopened(folder);
        if (!reopened.HasKey("LevelKey")) return std::nullopt;
        return reopened.GetInt("LevelKey");
    }

    fs::path folder;
    int testLevel = 0;
    engine::Engine engine;
    std::vector<engine::SceneObject*> platforms;
    std::vector<std::string> events;
    // The listeners are declared after the list they write to, so they are disconnected before it
    // is destroyed.
    engine::Listener<std::int32_t, std::int32_t> newLevel{LevelTrackerEvents::OnNewLevel,
                                                          [this](std::int32_t level, std::int32_t size) {
        events.push_back("NewLevel " + std::to_string(level) + " " + std::to_string(size));
                                                          }};
    engine::Listener<> afterInit{LevelTrackerEvents::OnAfterInit, [this] { events.push_back("AfterInit"); }};
    engine::Listener<engine::SceneObject*> lastPlatform{
        LevelTrackerEvents::OnLastPlatform,
        [this](engine::SceneObject* p) { events.push_back("LastPlatform " + p->Name()); }};
    // A missing key is written as -999, which no case expects, so a win announced before the save
    // fails the text comparison.
    engine::Listener<> levelComplete{LevelTrackerEvents::OnLevelComplete,
                                     [this] {
        // The next level is stored and saved before anyone hears of the win.
        events.push_back("LevelComplete, stored " + std::to_string(StoredOnDisk().value_or(-999)));
                                     }};
};

struct ReadCase {
    const char* name;
    std::optional<int> stored;  // "LevelKey" before the scene loads
    // 0 leaves the choice to the store; other values force that level, negative ones too.
    int testLevel;
    int level;              // level played
    const char* errorLine;  // expected error line, or none
    bool warns;             // a stored value that cannot be played is reported
};

class LevelFromStore : public LevelTracking, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(LevelFromStore, PlaysTheReadLevelAtItsSizeAndStoresTheNextOnCompletion) {
    const ReadCase& c = GetParam();
    StoreLevel(c.stored);
    testLevel = c.testLevel;
    engine::LogCapture log;
    LoadAndPlay();

    // Level 7 has 9 platforms and level -1 has 1, the smallest size that can be played.
    const int size = c.level + 2;
    ASSERT_EQ(events, (std::vector<std::string>{"NewLevel " + std::to_string(c.level) + " " + std::to_string(size),
                                                "AfterInit"}));
    if (c.errorLine) {
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.errorLine});
    } else {
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1u : 0u);

    events.clear();
    CreatePlatforms(size);
    // Exactly size creations give a single event, and it names the newest platform, so the count
    // is not off by one.
    ASSERT_EQ(events, std::vector<std::string>{"LastPlatform " + platforms.back()->Name()});
    Land(true);
    EXPECT_EQ(events.back(), "LevelComplete, stored " + std::to_string(c.level + 1));
    EXPECT_EQ(StoredOnDisk(), c.level + 1);
}

// The edge lies between -1 and -2: -1 + 2 leaves one platform, -2 + 2 leaves none, so -2 falls
// back to level 1 with a warning. A stored 0 also plays level 1 but silently, since winning level
// -1 stores 0. A forced level is reported as an error line, not a warning.
INSTANTIATE_TEST_SUITE_P(Cases, LevelFromStore,
                         ::testing::Values(ReadCase{"FirstRun", std::nullopt, 0, 1, nullptr, false},
                                           ReadCase{"StoredSeven", 7, 0, 7, nullptr, false},
                                           ReadCase{"StoredZeroIsLevelOne", 0, 0, 1, nullptr, false},
                                           ReadCase{"StoredMinusOneIsPlayable", -1, 0, -1, nullptr, false},
                                           ReadCase{"StoredMinusTwoHasNoPlatforms", -2, 0, 1, nullptr, true},
                                           ReadCase{"StoredMinusFiveHasNoPlatforms", -5, 0, 1, nullptr, true},
                                           ReadCase{"TestLevelWinsOverTheStore", 2, 5, 5,
                                                    "Forcing level: 5. Set TestLevel == 0 before building!", false},
                                           ReadCase{"NegativeTestLevel", std::nullopt, -1, -1,
                                                    "Forcing level: -1. Set TestLevel == 0 before building!", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored level no player reaches was tampered with: it plays the highest level with one warning
// line, at the size of that level, and winning it stores the level after it.
struct TamperedCase {
    const char* name;
    std::optional<int> stored;
    int testLevel;
    int level;
    std::vector<std::string> warnings;
};

class TamperedLevel : public LevelTracking, public ::testing::WithParamInterface<TamperedCase> {};

TEST_P(TamperedLevel, PlaysABoundedLevel) {
    const TamperedCase& c = GetParam();
    StoreLevel(c.stored);
    testLevel = c.testLevel;
    engine::LogCapture log;
    LoadAndPlay();
    ASSERT_EQ(events, (std::vector<std::string>{
                          "NewLevel " + std::to_string(c.level) + " " + std::to_string(c.level + 2), "AfterInit"}));
    EXPECT_EQ(log.Texts(LogLevel::Warning), c.warnings);
    // The win follows the flag of the landing, not the number of platforms, so one is enough and
    // the 1000002 of the highest level need not be created.
    CreatePlatforms(1);
    Land(true);
    EXPECT_EQ(StoredOnDisk(), c.level + 1);
}

constexpr int Max = LevelTracker::MaxLevel;
// The bound is spelled out in the text, here and in the cases below, so a change of MaxLevel needs
// these strings changed too.
const std::string PastMax = " is past the highest level 1000000; playing level 1000000";

// The bound has to apply before the size is worked out: 2147483646 + 2 does not fit in an int. The
// highest level itself plays without a warning and one more is reported. The smallest int is
// written as a subtraction because 2147483648 is no int literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, TamperedLevel,
    ::testing::Values(
        TamperedCase{"AtTheBound", Max, 0, Max, {}},
        TamperedCase{"JustPast", Max + 1, 0, Max, {"Level 1000001" + PastMax}},
        TamperedCase{"HundredMillion", 100000000, 0, Max, {"Level 100000000" + PastMax}},
        TamperedCase{"Billion", 1000000000, 0, Max, {"Level 1000000000" + PastMax}},
        TamperedCase{"SizeWouldOverflow", 2147483646, 0, Max, {"Level 2147483646" + PastMax}},
        TamperedCase{"LargestInt", 2147483647, 0, Max, {"Level 2147483647" + PastMax}},
        TamperedCase{
            "SmallestInt", -2147483647 - 1, 0, 1, {"Stored level -2147483648 has no platforms; playing level 1"}},
        TamperedCase{"HugeTestLevel", std::nullopt, 2147483647, Max, {"Level 2147483647" + PastMax}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTracking, MenuShownThenHiddenAnnouncesTheLevelOnceAtShow) {
    engine.LoadSceneNow("game");
    EXPECT_TRUE(events.empty()) << "nothing before the menu";
    StartMenuEvents::OnShow.Raise();
    EXPECT_EQ(events, std::vector<std::string>{"NewLevel 1 3"});
    // A second show must not announce the level again, while each of the two hides below raises
    // its own AfterInit.
    StartMenuEvents::OnShow.Raise();
    StartMenuEvents::OnHide.Raise();
    StartMenuEvents::OnHide.Raise();
    EXPECT_EQ(events, (std::vector<std::string>{"NewLevel 1 3", "AfterInit", "AfterInit"}));
}

TEST_F(LevelTracking, OnlyTheCreationThatReachesTheSizeNamesTheLastPlatform) {
    LoadAndPlay();
    events.clear();
    // The store is empty, so level 1 with 3 platforms is played: two creations are one short, the
    // third is Platform2, and the fourth and fifth pass the size silently.
    CreatePlatforms(2);
    EXPECT_TRUE(events.empty());
    CreatePlatforms(1);
    EXPECT_EQ(events, std::vector<std::string>{"LastPlatform Platform2"});
    CreatePlatforms(2);
    EXPECT_EQ(events.size(), 1u) << "counts beyond the size raise nothing";
}

TEST_F(LevelTracking, OrdinaryLandingsAndBeingRunOverLeaveTheStoredLevel) {
    Store::Shared().SetInt("LevelKey", 4);
    Store::Shared().Save();
    LoadAndPlay();
    events.clear();
    // Level 4 has 6 platforms, so three creations do not reach the last one and the event list
    // must stay empty.
    CreatePlatforms(3);
    for (int i = 0; i < 3; ++i) Land(false);
    RunOverTriggerEvents::OnRunOver.Raise();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(StoredOnDisk(), 4);

    engine.LoadSceneNow("game");  // the new-game control after a fail
    StartMenuEvents::OnHide.Raise();
    EXPECT_EQ(events, (std::vector<std::string>{"NewLevel 4 6", "AfterInit"}));
}

TEST_F(LevelTracking, WinsCarryOverReloadsAndRunsOfTheProgram) {
    for (int level = 1; level <= 3; ++level) {
        LoadAndPlay();
        EXPECT_EQ(events.front(), "NewLevel " + std::to_string(level) + " " + std::to_string(level + 2));
        CreatePlatforms(level + 2);
        Land(true);
        // Emptied so that front() in the next round is the announcement of the new load.
        events.clear();
    }
    // Quit and start again: the stored settings are read from the disk anew.
    Store::Open(folder);
    LoadAndPlay();
    // Three wins from level 1 have stored 4, and 4 + 2 is the announced size.
    EXPECT_EQ(events.front(), "NewLevel 4 6");
}

TEST_F(LevelTracking, ListensOnlyWhileEnabled) {
    LoadAndPlay();
    events.clear();
    engine.ActiveScene().FindObjectOfType<LevelTracker>()->SetEnabled(false);
    // Three platforms are the full size of level 1, so a tracker still listening would name the
    // last one here and store level 2 on the landing.
    CreatePlatforms(3);
    Land(true);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(StoredOnDisk(), std::nullopt);
}

}  // namespace
