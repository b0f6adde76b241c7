#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameEvents.h"

namespace tavlo::progressbar {
class ProgressBar;
}

// Drives the progress bar from the level's size and the landings: each landing moves it one
// platform further, never quite to the end.
class LevelProgressBarMover : public engine::Component {
public:
    static constexpr float ResetDelay = 0.1f;  // seconds of real time from the new level to the snap to empty
    static constexpr float MaxT = 0.99f;

    engine::Ref<engine::SceneObject> ResetEffect;  // restarted by switching it off and on; required

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

private:
    void MoveBar(engine::Vector2 frogJumpPos, engine::SceneObject* platform, bool isLastPlatform);
    void ResetBar(std::int32_t level, std::int32_t size);
    engine::Routine DelayedReset();

    engine::Ref<tavlo::progressbar::ProgressBar> _bar;
    int _curr = 0;
    int _size = 0;
    bool _didReset = false;
};
