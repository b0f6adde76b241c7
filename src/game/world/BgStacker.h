#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameEvents.h"

class LevelBgStacks;

// Keeps the backdrop's column of stacks ahead of the frog: four more on top when a landing comes
// near the top, the oldest four gone once the column is long, and the stacks not yet in view
// replaced when the score reaches a new background level.
class BgStacker : public engine::Component, public BgStackerEvents {
public:
    static constexpr float StackHeight = 35.0f;  // local units
    static constexpr int StacksPerLevel = 4;
    static constexpr float AddDistance = 2.0f * StackHeight;  // local units below the top that add stacks
    static constexpr std::size_t MaxStacks = 20;              // a column this long loses its lowest four

    engine::Ref<LevelBgStacks> TestLevelBg;  // test switch: only this level is used

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

    std::size_t StackCount() const { return _stacks.size(); }
    float Height() const { return _height; }

private:
    void FetchStacks();
    void InitBg();
    bool UpdateStackTemplates(std::int32_t score);
    void CreateNewStacks();
    void DeleteOldStacksAboveCurr();
    void DeleteOldStacks();
    void AddStacksIfNeeded(engine::Vector2 frogLandPos, engine::SceneObject* platform, bool islastplatform);
    void UpdateBg(std::int32_t score);
    void UpdateCurrBg(engine::SceneObject* bg);

    std::vector<engine::Ref<LevelBgStacks>> _levelStacks;
    float _height = -50.0f;                                 // local height of the top stack
    std::vector<engine::Ref<engine::SceneObject>> _stacks;  // bottom first
    bool _didCreate = false;
    bool _hasStackList = false;  // false after a level of the wrong height: nothing is built
    engine::Ref<engine::SceneObject> _currBg;
    engine::Ref<LevelBgStacks> _currLevel;
};
