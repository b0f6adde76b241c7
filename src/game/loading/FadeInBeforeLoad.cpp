#include "game/loading/FadeInBeforeLoad.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameEvents.h"

namespace loading {

static engine::Registration<FadeInBeforeLoad> reg("loading.FadeInBeforeLoad");

void FadeInBeforeLoad::AtCreation() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!_canvasGroup) return;
    _origCanvasAlpha = _canvasGroup->Alpha;
    _canvasGroup->Alpha = 0.0f;  // hidden until the fade
}

void FadeInBeforeLoad::DeclareHandlers(engine::Handlers& h) {
    h.On<&FadeInBeforeLoad::Init>(LevelFadeInBeforeLoadEvents::OnFadeOutStart, this);
}

void FadeInBeforeLoad::Init() {
    _prevAlpha = -1.0f;
    Alpha = 0.0f;
    // A sprite keeps the full alpha read at the first departure: reading it again at a second one
    // would take its half-faded alpha for full and leave the loading view dim.
    for (engine::SpriteRenderer* r : Owner().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        const bool known = std::any_of(_alphaMap.begin(), _alphaMap.end(), [r](const auto& e) { return e.first == r; });
        if (!known) _alphaMap.emplace_back(r, r->Color.a);
    }
    _isFadeOut = true;
    // At alpha 0 from the fade's start: a departure asked for after this frame's step (the back
    // key) would otherwise show the loading view at full alpha for one frame.
    if (_canvasGroup) {
        _canvasGroup->Alpha = 0.0f;
        return;
    }
    _prevAlpha = Alpha;
    for (auto& [renderer, full] : _alphaMap)
        if (engine::SpriteRenderer* r = renderer.Get()) r->Color.a = 0.0f;
}

void FadeInBeforeLoad::EveryFrame() {
    if (!_isFadeOut) return;
    if (std::fabs(_prevAlpha - Alpha) < std::numeric_limits<float>::denorm_min()) return;
    if (_canvasGroup) {
        _canvasGroup->Alpha = Alpha * _origCanvasAlpha;
        return;
    }
    if (_alphaMap.empty()) return;
    _prevAlpha = Alpha;
    for (auto& [renderer, full] : _alphaMap)
        if (engine::SpriteRenderer* r = renderer.Get()) r->Color.a = Alpha * full;
}

}  // namespace loading
