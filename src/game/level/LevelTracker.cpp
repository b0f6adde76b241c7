/*
 * Works out the level and its platform count at creation, announces them when the start menu shows
 * or hides, then follows play to the level's end. Created platforms are counted until the last one
 * can be named; a landing flagged as last stores the next level and raises OnLevelComplete.
 */
#include "game/level/LevelTracker.h"

#include <cstdint>
#include <string>

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"

using StartMenuEvents = io::tavlo::startmenu::StartMenuEvents;

static engine::Registration<LevelTracker> reg("LevelTracker", [](auto& t) {
    t.Field("TestLevel", &LevelTracker::TestLevel).Unit("level");
});

namespace {
// In 64 bits: the level may be any stored int.
std::int64_t SizeOf(int level) {
    // Level 1 has StartSize platforms and level 3 has StartSize plus twice DeltaSize.
    return LevelTracker::StartSize + (static_cast<std::int64_t>(level) - 1) * LevelTracker::DeltaSize;
}
}  // namespace

int LevelTracker::ReadLevel() {
    if (TestLevel != 0) {
        engine::Log::Error("Forcing level: " + std::to_string(TestLevel) + ". Set TestLevel == 0 before building!");
        return TestLevel;
    }
    const int stored = engine::Store::Shared().GetInt(LevelKey, 0);
    // Zero is also what GetInt gives when nothing is stored yet, so a new player starts at level
    // 1.
    if (stored == 0) return 1;
    // A stored level with no platforms could never be completed, and the stored level only moves
    // on completion: the player would be stuck for good. Such a value is played as level 1.
    if (SizeOf(stored) < 1) {
        engine::Log::Warning("Stored level " + std::to_string(stored) + " has no platforms; playing level 1");
        return 1;
    }
    return stored;
}

void LevelTracker::WriteLevel(int level) {
    engine::Store::Shared().SetInt(LevelKey, level);
    engine::Store::Shared().Save();
}

void LevelTracker::AtCreation() {
    _level = ReadLevel();
    // Applies to a forced TestLevel too, and comes before the size is narrowed to int below.
    if (_level > MaxLevel) {
        engine::Log::Warning("Level " + std::to_string(_level) + " is past the highest level " +
                             std::to_string(MaxLevel) + "; playing level " + std::to_string(MaxLevel));
        _level = MaxLevel;
    }
    _platforms = 0;
    _size = static_cast<int>(SizeOf(_level));
}

void LevelTracker::DeclareHandlers(engine::Handlers& h) {
    h.On<&LevelTracker::HandleLand>(FrogLandDetectorEvents::OnLand, this)
        .On<&LevelTracker::IncrementPlatformCount>(PlatformCreatorEvents::OnCreate, this)
        .On<&LevelTracker::Init>(StartMenuEvents::OnShow, this)
        .On<&LevelTracker::AfterInit>(StartMenuEvents::OnHide, this);
}

void LevelTracker::Init() {
    // The menu can show more than once, but OnNewLevel goes out a single time. AfterInit calls
    // Init as well, so OnNewLevel precedes OnAfterInit even if the menu never showed.
    if (_didInit) return;
    _didInit = true;
    if (OnNewLevel) OnNewLevel.Raise(_level, _size);
}

void LevelTracker::AfterInit() {
    Init();
    if (OnAfterInit) OnAfterInit.Raise();
}

void LevelTracker::IncrementPlatformCount(engine::SceneObject* platform) {
    _platforms = _platforms + 1;
    // Equality names one platform only: with size 5 the fifth created is the last, and a sixth
    // raises nothing.
    if (_platforms == _size && OnLastPlatform) OnLastPlatform.Raise(platform);
}

void LevelTracker::HandleLand(engine::Vector2, engine::SceneObject*, bool isLastPlatform) {
    if (!isLastPlatform) return;
    IncrementLevel();
}

void LevelTracker::IncrementLevel() {
    _level = _level + 1;
    // Saved before the event, so subscribers already find the next level in the store. After
    // MaxLevel the stored value is one too high, and the next AtCreation brings it back down.
    WriteLevel(_level);
    if (OnLevelComplete) OnLevelComplete.Raise();
}
