/*
 * Tests the two counters of a run: the score, which lives as long as the loaded scene, and the
 * number of games played, which is kept in the store. Each test gets a store in a folder of its
 * own, loads a scene holding just the counters it needs, and then raises landing events or
 * advances the engine. Extra stores opened on the same folder show what was really written to disk
 * and stand in for a second running game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/events/Event.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "game/core/GameEvents.h"
#include "game/level/GameCounter.h"

#include <limits>
#include "game/level/ScoreTracker.h"

namespace {

// Must match the GameCounterKey in the scene texts below, or the tests would read a value the
// counter does not write.
constexpr const char* Key = "GamesPlayed";

class Counters : public ::testing::Test {
protected:
    Counters() {
        // The process id and test name keep test processes running side by side out of each
        // other's folder.
        _dir =
            std::filesystem::temp_directory_path() / ("frog-count-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, so counts start from
        // nothing.
        std::filesystem::remove_all(_dir);
        engine::Store::Open(_dir);
    }
    ~Counters() override {
        // The shared store leaves the folder before it is deleted. The engine is a member and is
        // destroyed after this body, so its teardown already meets the in-memory store.
        engine::Store::OpenInMemory();
        std::filesystem::remove_all(_dir);
    }

    // Takes the JSON array of objects as text and wraps it into a whole scene. A further call
    // registers the same scene name again and loads the new content.
    void Load(const std::string& objects) {
        auto file = engine::SceneFile::Parse(R"({"scene": "game", "objects": )" + objects + "}", "counters.json");
        _engine.RegisterScene("game", [file](engine::Scene& s) { file->Build(s); });
        _engine.LoadSceneNow("game");
    }

    std::filesystem::path _dir;
    engine::Engine _engine;
};

TEST_F(Counters, ScoreCountsEachLandingBeforeItsLandEvent) {
    Load(R"([{"name": "Score", "components": [{"type": "ScoreTracker"}]}])");
    std::vector<std::string> seen;
    // Both listeners write to one list, so the order of the entries shows that the score is raised
    // before the landing event.
    engine::Listener<std::int32_t> inc(ScoreTrackerEvents::OnIncrement,
                                       [&](const std::int32_t& s) { seen.push_back("score " + std::to_string(s)); });
    engine::Listener<engine::Vector2, engine::SceneObject*, bool> land(
        FrogLandDetectorEvents::OnLand, [&](auto&, auto&, auto&) { seen.push_back("land"); });
    for (int i = 0; i < 3; ++i) {
        // The landing detector's order: before-land, then land.
        FrogLandDetectorEvents::OnBeforeLand.Raise({0, 0});
        FrogLandDetectorEvents::OnLand.Raise({0, 0}, nullptr, false);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"score 1", "land", "score 2", "land", "score 3", "land"}));

    // A reload starts again from 0.
    _engine.LoadSceneNow("game");
    // Drops the six earlier entries, leaving only the first score after the reload: 1 if the count
    // restarted, 4 if it had carried over.
    seen.clear();
    FrogLandDetectorEvents::OnBeforeLand.Raise({0, 0});
    EXPECT_EQ(seen, (std::vector<std::string>{"score 1"}));
}

TEST_F(Counters, GameCountIsSavedBeforeItsEventOncePerLoad) {
    engine::Store::Shared().SetInt(Key, 41);
    engine::LogCapture log;
    std::vector<std::int32_t> counts;
    std::vector<std::int32_t> storedAtEvent;
    // Listens before the scene loads, so a count raised during loading would not be missed.
    engine::Listener<std::int32_t> listener(io::tavlo::GameCounterEvents::OnGameCountIncr, [&](const std::int32_t& c) {
        counts.push_back(c);
        // What a fresh read of the file gives at the moment of the event.
        engine::Store onDisk(_dir);
        // A separate store on the same folder sees only what has been saved, so it would give 41
        // here if the event came before the save.
        storedAtEvent.push_back(onDisk.GetInt(Key));
    });
    Load(
        R"([{"name": "Counter", "components": [{"type": "io.tavlo.GameCounter", "GameCounterKey": "GamesPlayed", "IsDebug": true}]}])");
    _engine.Advance(0.1);
    EXPECT_EQ(counts, (std::vector<std::int32_t>{42}));
    EXPECT_EQ(storedAtEvent, (std::vector<std::int32_t>{42}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Game Number: 42"));
    EXPECT_EQ(io::tavlo::GameCounter::Instance->GetGameCount(), 42);

    // A further second in the same scene must not count again. Only the reload does, taking 42 to
    // 43.
    _engine.Advance(1.0);
    _engine.LoadSceneNow("game");
    _engine.Advance(0.1);
    EXPECT_EQ(counts, (std::vector<std::int32_t>{42, 43}));
}

// A count at the top of the range stays there; two games sharing the folder both count.
TEST_F(Counters, GameCountSaturatesAndAddsUpAcrossGames) {
    const std::string counter =
        R"([{"name": "Counter", "components": [{"type": "io.tavlo.GameCounter", "GameCounterKey": "GamesPlayed"}]}])";
    // One more than this value would overflow a 32-bit integer, so the counter has to stop here,
    // not wrap to a negative number.
    engine::Store::Shared().SetInt(Key, std::numeric_limits<std::int32_t>::max());
    Load(counter);
    _engine.Advance(0.1);
    EXPECT_EQ(engine::Store::Shared().GetInt(Key), std::numeric_limits<std::int32_t>::max());

    engine::Store::Shared().SetInt(Key, 10);
    // Puts the 10 on disk, so the second store opens with the same starting count as this one.
    ASSERT_TRUE(engine::Store::Shared().Save());
    engine::Store other(_dir);  // a second game started on the same folder
    _engine.LoadSceneNow("game");
    _engine.Advance(0.1);
    // The other store still holds the 10 it opened with and makes it 11, while the reload has
    // already counted this game to 11 as well.
    other.SetInt(Key, other.GetInt(Key) + 1);
    // With the count merge, saving adds this store's own increase of 1 to the 11 on disk, giving
    // 12. Writing its value plainly would leave 11 and lose a game.
    other.SetMerge(Key, engine::Store::Merge::Count);
    ASSERT_TRUE(other.Save());
    EXPECT_EQ(engine::Store(_dir).GetInt(Key), 12);
}

TEST_F(Counters, DuplicateCounterNeverCountsAndMissingKeyFails) {
    engine::LogCapture log;
    Load(R"([{"name": "A", "components": [{"type": "io.tavlo.GameCounter", "GameCounterKey": "GamesPlayed"}]},
             {"name": "B", "components": [{"type": "io.tavlo.GameCounter", "GameCounterKey": "GamesPlayed"}]}])");
    _engine.Advance(0.1);
    // The folder starts empty, so one working counter gives 1; a duplicate that also counted would
    // give 2.
    EXPECT_EQ(engine::Store::Shared().GetInt(Key), 1);
    EXPECT_EQ(_engine.ActiveScene().Find("B"), nullptr);

    // Created after the first scene has run, so the single error counted below belongs to the
    // counter without a key.
    engine::LogCapture missing;
    Load(R"([{"name": "C", "components": [{"type": "io.tavlo.GameCounter"}]}])");
    _engine.Advance(0.1);
    EXPECT_EQ(missing.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
