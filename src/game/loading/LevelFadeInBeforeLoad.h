#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameEvents.h"

namespace loading {

class FadeInBeforeLoad;

// Runs the fade of the loading view: one level easing from 0 towards 1, handed to every fade object
// each frame, and the news that the view is up one second after the start.
class LevelFadeInBeforeLoad : public engine::Component, public LevelFadeInBeforeLoadEvents {
public:
    static constexpr float SmoothTime = 0.4f;   // seconds of game time
    static constexpr float FadeSeconds = 1.0f;  // seconds of game time from the start to OnFadeOutDone

    void AtCreation() override;
    void EveryFrame() override;

    void StartFadeOut();

    float Level() const { return _alpha; }

private:
    engine::Routine FireOnFadeOutDone();

    float _velocity = 0.0f;
    std::vector<engine::Ref<FadeInBeforeLoad>> _fadeInObjs;
    bool _isFadeOut = false;
    float _alpha = 0.0f;
};

}  // namespace loading
