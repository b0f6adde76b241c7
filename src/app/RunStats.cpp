/*
 * Gathers the figures of a run in plain counters. A hidden Listeners object subscribes to the
 * game's events and adds to the public fields, while scene loads, load times and the first step
 * are told to it through the Note methods. For each game scene NoteSceneLoad must come before
 * NoteFirstFixedStep, because it resets the per-scene state and arms the flag that the other one
 * uses up.
 */
#include "app/RunStats.h"

#include <algorithm>

#include <unistd.h>
#include <cstdio>
#include <map>

#include "engine/events/Event.h"
#include "game/core/GameEvents.h"
#include "game/level/GameCounter.h"

namespace app {

using MoveType = PlatformMoveAssignerEvents::MoveType;

// Refers back to its RunStats, which can't be copied, so the reference holds. Members are
// destroyed in reverse order, so the listeners go before the map and flags they write to; keep
// them declared last.
struct RunStats::Listeners {
    RunStats& s;
    engine::SceneObject* lastCreated = nullptr;
    std::map<const engine::SceneObject*, int> kinds;  // platform -> move type, this scene load
    bool drama = false;  // as the dramatic jump sees it: on from a sideways platform to the next other one
    engine::Listener<engine::Vector2> jump{FrogMoverEvents::OnJump, [this](auto&) { ++s.jumps; }};
    engine::Listener<engine::Vector2> fall{FrogMoverEvents::OnFall, [this](auto&) {
                                               if (drama) ++s.slowmoPeriods;
                                           }};
    engine::Listener<> bounce{FrogMoverEvents::OnBounce, [this] { ++s.bounces; }};
    engine::Listener<> freeze{FreezeTutorialEvents::OnBeforeFreeze, [this] { ++s.freezes; }};
    engine::Listener<> fail{FrogMoverEvents::OnFail, [this] { ++s.misses; }};
    engine::Listener<engine::Vector2, engine::SceneObject*, bool> land{
        FrogLandDetectorEvents::OnLand, [this](auto&, engine::SceneObject* const& platform, auto&) {
            ++s.landings;
            // A platform that was never assigned a move type isn't in the map and counts as a
            // plain landing only.
            auto it = kinds.find(platform);
            if (it != kinds.end()) ++s.movingLandings[it->second];
        }};
    engine::Listener<> runOver{RunOverTriggerEvents::OnRunOver, [this] { ++s.runOvers; }};
    engine::Listener<engine::SceneObject*> create{PlatformCreatorEvents::OnCreate,
                                                  [this](engine::SceneObject* const& p) {
        ++s.platformsCreated;
        // OnAssign carries just the type, so the platform it belongs to is taken to be the one
        // created last.
        lastCreated = p;
                                                  }};
    engine::Listener<MoveType> assign{PlatformMoveAssignerEvents::OnAssign, [this](const MoveType& type) {
                                          const bool sideways = type == MoveType::Horizontal;
                                          // Counts only the change from off to on: sideways,
                                          // sideways, other, sideways gives 2.
                                          if (sideways && !drama) ++s.dramaSwitches;
                                          drama = sideways;
                                          const int k = static_cast<int>(type);
                                          // Keeps the index inside the three-element arrays.
                                          if (k >= 0 && k < 3) {
                                              ++s.movingCreated[k];
                                              if (lastCreated) kinds[lastCreated] = k;
                                          }
                                      }};
    engine::Listener<engine::Vector2, float> select{PlatformPositionerEvents::OnSelectPos,
                                                    [this](auto&, auto&) { ++s.placementAttempts; }};
    engine::Listener<> reject{PlatformPositionerEvents::OnFail, [this] {
                                  // Selected and rejected positions both count as attempts: 3
                                  // selected and 1 rejected make 4 attempts, 1 rejection.
                                  ++s.placementAttempts;
                                  ++s.placementRejections;
                              }};
    engine::Listener<> complete{LevelTrackerEvents::OnLevelComplete, [this] { ++s.levelsCompleted; }};
    engine::Listener<> praise{SuperlativeShowerEvents::OnShowPraise, [this] { ++s.praiseShown; }};
    engine::Listener<> bgChange{BgStackerEvents::OnLevelChange, [this] { ++s.bgChanges; }};
    engine::Listener<std::size_t> bgStacks{BgStackerEvents::OnAddStacks, [this](const std::size_t& stacks) {
                                               s.bgStacksMax = std::max(s.bgStacksMax, stacks);
                                           }};
    engine::Listener<std::int32_t> score{ScoreTrackerEvents::OnIncrement,
                                         [this](const std::int32_t& v) { s.lastScore = v; }};

    explicit Listeners(RunStats& stats) : s(stats) {}
};

RunStats::RunStats() : _listeners(std::make_unique<Listeners>(*this)) {}
// Defined here because unique_ptr needs the complete Listeners type to delete it.
RunStats::~RunStats() = default;

void RunStats::NoteSceneLoad(const std::string& sceneName) {
    ++sceneLoads[sceneName];
    // Without a counter in the scene, the key of the last one stays.
    if (const auto* counter = io::tavlo::GameCounter::Instance.Get()) gameCounterKey = counter->GameCounterKey;
    if (sceneName != "game") return;
    ++attempts;
    lastScore = 0;
    // The map is keyed by address, and a new platform may get the address of an old one, so
    // entries must not outlive their scene.
    _listeners->kinds.clear();
    _listeners->lastCreated = nullptr;
    _listeners->drama = false;
    _awaitFirstStep = true;
}

void RunStats::NoteLoadSeconds(double seconds) {
    // An empty list marks the first call, since that call always stores a sample.
    if (loadSeconds.empty()) {
        loadSeconds.reserve(LoadSamples);
        firstLoadSeconds = seconds;
    }
    maxLoadSeconds = std::max(maxLoadSeconds, seconds);
    // After 1024 samples the list stays as it is, and only the maximum still follows later loads.
    if (loadSeconds.size() < LoadSamples) loadSeconds.push_back(seconds);
}

void RunStats::NoteFirstFixedStep(std::size_t liveObjects) {
    // Further steps of the same scene load are ignored, so this can be called on every step.
    if (!_awaitFirstStep) return;
    _awaitFirstStep = false;
    if (attempts == 2) liveAfterLoad2 = liveObjects;
    if (attempts == 10) rssAfterLoad10 = ResidentKb();
    // Overwritten on each game load, so it ends as the count of the last one, to set against
    // liveAfterLoad2.
    liveAtEnd = liveObjects;
}

// The second number in statm is the resident size in pages. With 4096-byte pages, 2500 pages give
// 2500 * 4 = 10000 KB. If the file can't be opened or read, the result is 0.
long RunStats::ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace app
