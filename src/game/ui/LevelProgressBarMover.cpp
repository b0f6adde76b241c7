/*
 * Turns landings into a fraction of the level's size and writes it to the bar's T, leaving the
 * glide to ProgressBar. A new level restarts the count at once, while the bar itself is emptied by
 * a routine shortly after.
 */
#include "game/ui/LevelProgressBarMover.h"

#include <algorithm>

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "game/ui/ProgressBar.h"

static engine::Registration<LevelProgressBarMover> reg("LevelProgressBarMover", [](auto& t) {
    t.Field("ResetEffect", &LevelProgressBarMover::ResetEffect);
});

void LevelProgressBarMover::AtCreation() {
    _bar = GetComponent<tavlo::progressbar::ProgressBar>();
    if (!ResetEffect) throw engine::NullReferenceError("ResetEffect not set!");
}

void LevelProgressBarMover::DeclareHandlers(engine::Handlers& h) {
    h.On<&LevelProgressBarMover::MoveBar>(FrogLandDetectorEvents::OnLand, this)
        .On<&LevelProgressBarMover::ResetBar>(LevelTrackerEvents::OnNewLevel, this);
}

void LevelProgressBarMover::ResetBar(std::int32_t, std::int32_t size) {
    // Counting starts at 1: with a size of 10, the first landing gives 2/10 = 0.2 and the ninth
    // 10/10 = 1, which MoveBar caps at 0.99.
    _curr = 1;
    _size = size;
    // Skipped until a first reset has finished, so the opening level plays no restart.
    if (_didReset) {
        ResetEffect->SetActive(false);
        ResetEffect->SetActive(true);
    }
    StartRoutine(DelayedReset());
}

engine::Routine LevelProgressBarMover::DelayedReset() {
    co_await engine::WaitRealSeconds(ResetDelay);  // real time: the menu may hold the game's clock
    _bar->ResetHard();
    _didReset = true;
}

void LevelProgressBarMover::MoveBar(engine::Vector2, engine::SceneObject*, bool) {
    _curr = _curr + 1;
    // A size of 0 (a landing before any new level) gives infinity, shown as the cap.
    _bar->T = std::min(MaxT, static_cast<float>(_curr) / static_cast<float>(_size));
}
