#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

// Counts what a run did by listening to the game's events, for the run report.
class RunStats {
public:
    RunStats();
    ~RunStats();
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;

    std::int64_t levelsCompleted = 0;
    std::int64_t attempts = 0;  // game-scene loads played
    std::int64_t jumps = 0;
    std::int64_t landings = 0;
    std::int64_t misses = 0;
    std::int64_t runOvers = 0;
    std::int64_t bounces = 0;
    std::int64_t freezes = 0;  // times the freeze lesson stopped time
    std::int64_t platformsCreated = 0;
    std::int64_t placementAttempts = 0;
    std::int64_t placementRejections = 0;
    std::int32_t lastScore = 0;
    bool endedOnTimeBudget = false;             // the run stopped on its budget of game time, not on its goal
    std::int64_t movingCreated[3] = {0, 0, 0};  // by move type
    std::int64_t movingLandings[3] = {0, 0, 0};
    std::int64_t slowmoPeriods = 0;  // falls in drama mode, each slowed down
    std::int64_t dramaSwitches = 0;  // times drama mode came on
    long rssAfterLoad10 = 0;
    std::size_t liveAfterLoad2 = 0;
    std::size_t liveAtEnd = 0;
    // Wall seconds of scene loads: the first, the longest, and those of the first LoadSamples loads (for
    // the median), so that a run of any length keeps the same few.
    static constexpr std::size_t LoadSamples = 1024;
    double firstLoadSeconds = 0.0, maxLoadSeconds = 0.0;
    std::vector<double> loadSeconds;
    std::map<std::string, std::int64_t> sceneLoads;  // loads by scene name
    std::string gameCounterKey;                      // the stored key the last loaded game counter counts under

    std::int64_t praiseShown = 0;  // praise pictures shown
    std::int64_t bgChanges = 0;    // background level changes
    std::size_t bgStacksMax = 0;   // the most background stacks at once

    // A scene was loaded (the active scene now); only game-scene loads count as attempts.
    void NoteSceneLoad(const std::string& sceneName);
    void NoteLoadSeconds(double seconds);
    void NoteFirstFixedStep(std::size_t liveObjects);

    static long ResidentKb();

private:
    struct Listeners;
    std::unique_ptr<Listeners> _listeners;
    bool _awaitFirstStep = false;
};

}  // namespace app
