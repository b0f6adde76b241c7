#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "game/core/GameEvents.h"

// Owns the level number and the level's size: reads the stored level, announces the level once
// play can begin, names the level's last platform and stores the next level when it is won.
class LevelTracker : public engine::Component, public LevelTrackerEvents {
public:
    static constexpr int StartSize = 3;  // platforms in level 1
    static constexpr int DeltaSize = 1;  // platforms added per level
    static constexpr const char* LevelKey = "LevelKey";
    // Past any level a player can reach (getting to level n takes about n * n / 2 landings); a larger
    // stored value is tampered with and plays this level.
    static constexpr int MaxLevel = 1000000;

    int TestLevel = 0;  // level number forced for testing; 0 in play

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

private:
    int ReadLevel();
    static void WriteLevel(int level);
    void Init();
    void AfterInit();
    void IncrementPlatformCount(engine::SceneObject* platform);
    void HandleLand(engine::Vector2 froglandpos, engine::SceneObject* platform, bool isLastPlatform);
    void IncrementLevel();

    int _level = 0;
    int _platforms = 0;
    int _size = 0;
    bool _didInit = false;
};
