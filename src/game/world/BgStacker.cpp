/*
 * Builds a column of background stacks under this object and keeps _height, the local height of
 * the top one, in step with the _stacks list. Creation gathers and checks the levels, then builds
 * the first four stacks for score 0. After that landings extend and trim the column, score changes
 * pick the level, and the new-background event records the stack above which a level change
 * replaces everything.
 */
#include "game/world/BgStacker.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/platform/Log.h"
#include "game/world/LevelBgStacks.h"

static engine::Registration<BgStacker> reg("BgStacker",
                                           [](auto& t) { t.Field("TestLevelBg", &BgStacker::TestLevelBg); });

void BgStacker::AtCreation() {
    FetchStacks();
    // Checked before _hasStackList is set: after a throw here, the landing and score handlers
    // return at once.
    for (auto& level : _levelStacks)
        if (level->BgStacks.size() != StacksPerLevel)
            throw engine::NotSupportedError("'" + level->Owner().Path() + "' holds " +
                                            std::to_string(level->BgStacks.size()) +
                                            " BgStacks: BG stacks must be 4 levels high");
    // Each stack is placed after adding 35, so the first four sit at -15, 20, 55 and 90.
    _height = -50.0f;
    _stacks.clear();
    _hasStackList = true;
    InitBg();
}

void BgStacker::DeclareHandlers(engine::Handlers& h) {
    h.On<&BgStacker::AddStacksIfNeeded>(FrogLandDetectorEvents::OnLand, this)
        .On<&BgStacker::UpdateBg>(ScoreTrackerEvents::OnIncrement, this)
        .On<&BgStacker::UpdateCurrBg>(CurrBgFinderEvents::OnNewBg, this);
}

void BgStacker::FetchStacks() {
    _levelStacks.clear();
    if (TestLevelBg) {
        engine::Log::Error("TestLevelBg is not null! Remove before building!");
        _levelStacks.push_back(TestLevelBg);
        return;
    }
    for (LevelBgStacks* level : Owner().GetComponentsInChildren<LevelBgStacks>()) _levelStacks.push_back(level);
}

void BgStacker::InitBg() {
    if (_didCreate) return;
    UpdateStackTemplates(0);
    _didCreate = true;
    CreateNewStacks();
}

bool BgStacker::UpdateStackTemplates(std::int32_t score) {
    if (TestLevelBg) {
        _currLevel = TestLevelBg;
        return false;
    }
    // Starting from the current level's score means a lower score cannot bring back an earlier
    // level; -1 lets a level with MinScore 0 win the first time.
    int best = _currLevel ? _currLevel->MinScore : -1;
    bool changed = false;
    for (auto& level : _levelStacks) {
        if (level->MinScore <= score && level->MinScore >= best) {
            changed = level.Get() != _currLevel.Get();
            _currLevel = level;
            best = level->MinScore;
        }
    }
    return changed;
}

void BgStacker::CreateNewStacks() {
    if (!_currLevel) return;
    for (const engine::Template& stack : _currLevel->BgStacks) {
        _height = _height + StackHeight;
        // Placed before its creation steps run, so that its ray-cast target is where the stack is
        // from the first query on.
        const engine::Vector3 local{0.0f, _height, 40.0f};
        engine::SceneObject& copy =
            stack.Instantiate(GetTransform().TransformPoint(local), GetTransform().Rotation(), &GetTransform());
        copy.GetTransform().SetLocalRotation(0.0f);
        copy.GetTransform().SetLocalPosition(local);
        _stacks.push_back(&copy);
    }
    // Raised before AddStacksIfNeeded trims, so listeners can see 20 for a column that then drops
    // to 16.
    if (OnAddStacks) OnAddStacks.Raise(_stacks.size());
}

void BgStacker::AddStacksIfNeeded(engine::Vector2 frogLandPos, engine::SceneObject*, bool) {
    if (!_hasStackList) return;
    // With the top at 90, a landing at 19 is 71 below and adds nothing; one at 20 is exactly 70
    // below and adds four stacks.
    if (_height - frogLandPos.y > AddDistance) return;
    CreateNewStacks();
    if (_stacks.size() >= MaxStacks) DeleteOldStacks();
}

void BgStacker::DeleteOldStacks() {
    for (int i = 0; i < StacksPerLevel && !_stacks.empty(); ++i) {
        if (engine::SceneObject* stack = _stacks.front().Get()) engine::Destroy(*stack);
        _stacks.erase(_stacks.begin());
    }
}

void BgStacker::UpdateBg(std::int32_t score) {
    if (!_hasStackList) return;
    if (!UpdateStackTemplates(score)) return;
    if (OnLevelChange) OnLevelChange.Raise();
    // Must come before the new stacks, because it lowers _height to the kept stack: with that one
    // at 55 and the top at 90, _height returns to 55 and the new stacks start at 90.
    DeleteOldStacksAboveCurr();
    CreateNewStacks();
}

void BgStacker::DeleteOldStacksAboveCurr() {
    const auto curr = std::find(_stacks.begin(), _stacks.end(), _currBg);
    if (!_currBg || curr == _stacks.end()) return;
    for (auto it = curr + 1; it != _stacks.end(); ++it) {
        if (engine::SceneObject* stack = it->Get()) engine::Destroy(*stack);
        _height = _height - StackHeight;
    }
    _stacks.erase(curr + 1, _stacks.end());
}

void BgStacker::UpdateCurrBg(engine::SceneObject* bg) { _currBg = bg; }
