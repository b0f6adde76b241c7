#pragma once
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "game/core/GameEvents.h"

// The celebration of a completed level: a while after the landing on the last platform, a copy of
// the effects is placed at the height at which that platform was created.
class LevelCompleteEffects : public engine::Component, public LevelCompleteEffectsEvents {
public:
    static constexpr float ShowDelay = 2.0f;  // seconds of game time from the level's completion

    engine::Template LastPlatformEffects;  // the effects to place; required

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

    void ShowEffects();

private:
    void SaveY(engine::SceneObject* platform);
    engine::Routine DelayedShow();

    float _lastPlatformY = 0.0f;  // local height of the last platform in its parent, when created
};
