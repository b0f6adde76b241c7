#include "game/loading/LevelFadeInBeforeLoad.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/math/MathOps.h"
#include "game/loading/FadeInBeforeLoad.h"

namespace loading {

static engine::Registration<LevelFadeInBeforeLoad> reg("loading.LevelFadeInBeforeLoad", [](auto& t) {
    t.Operation("StartFadeOut", &LevelFadeInBeforeLoad::StartFadeOut);
});

void LevelFadeInBeforeLoad::AtCreation() {
    // Only objects active now take part: one activated later stays invisible.
    _fadeInObjs.clear();
    for (FadeInBeforeLoad* f : Owner().GetScene().FindObjectsOfType<FadeInBeforeLoad>()) _fadeInObjs.emplace_back(f);
    _alpha = 0.0f;
}

void LevelFadeInBeforeLoad::StartFadeOut() {
    if (OnFadeOutStart) OnFadeOutStart.Raise();
    _isFadeOut = true;
    StartRoutine(FireOnFadeOutDone());
}

engine::Routine LevelFadeInBeforeLoad::FireOnFadeOutDone() {
    co_await engine::WaitGameSeconds(FadeSeconds);  // game time: stands still at time scale 0
    if (OnFadeOutDone) OnFadeOutDone.Raise();
}

void LevelFadeInBeforeLoad::EveryFrame() {
    if (!_isFadeOut) return;
    // Eases towards 1 and never switches off: the scene load ends it.
    _alpha = engine::math::SmoothDamp(_alpha, 1.0f, _velocity, SmoothTime, engine::Time::DeltaTime());
    for (auto& f : _fadeInObjs)
        if (FadeInBeforeLoad* o = f.Get()) o->Alpha = _alpha;
}

}  // namespace loading
