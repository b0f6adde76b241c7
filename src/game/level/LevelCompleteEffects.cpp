/*
 * Remembers the last platform's height when OnLastPlatform names it, then on OnLevelComplete
 * starts a routine that waits, places the effects there and raises OnShow. The height must be
 * saved before the routine resumes, otherwise the initial 0 is used.
 */
#include "game/level/LevelCompleteEffects.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"

static engine::Registration<LevelCompleteEffects> reg("LevelCompleteEffects", [](auto& t) {
    t.Field("LastPlatformEffects", &LevelCompleteEffects::LastPlatformEffects)
        .Operation("ShowEffects", &LevelCompleteEffects::ShowEffects);
});

void LevelCompleteEffects::AtCreation() {
    if (!LastPlatformEffects) throw engine::NullReferenceError("LastPlatformEffects not set!");
}

void LevelCompleteEffects::DeclareHandlers(engine::Handlers& h) {
    h.On<&LevelCompleteEffects::SaveY>(LevelTrackerEvents::OnLastPlatform, this)
        .On<&LevelCompleteEffects::ShowEffects>(LevelTrackerEvents::OnLevelComplete, this);
}

// Read at creation: a moving last platform does not move the celebration.
void LevelCompleteEffects::SaveY(engine::SceneObject* platform) {
    _lastPlatformY = platform->GetTransform().LocalPosition().y;
}

void LevelCompleteEffects::ShowEffects() { StartRoutine(DelayedShow()); }

engine::Routine LevelCompleteEffects::DelayedShow() {
    co_await engine::WaitGameSeconds(ShowDelay);  // game time: slow motion stretches it
    engine::SceneObject& copy = LastPlatformEffects.Instantiate(&GetTransform());
    const engine::Vector3 p = copy.GetTransform().LocalPosition();
    // Only the height is replaced; x and z stay as the template has them. Both heights are local,
    // so they line up only if this object and the platform's parent share origin height and
    // vertical scale.
    copy.GetTransform().SetLocalPosition({p.x, _lastPlatformY, p.z});
    if (OnShow) OnShow.Raise();
}
