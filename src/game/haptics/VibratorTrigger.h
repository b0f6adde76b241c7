#pragma once
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"

// Turns moments of play into haptic taps: light for the jump, the fall, a bounce and a run-over,
// heavy for a landing and the level-complete effects; and hands the settings switch to the vibrator.
class VibratorTrigger : public engine::Component {
public:
    void DeclareHandlers(engine::Handlers& h) override;

private:
    static void LightVibration(engine::Vector2 pos);
    static void LightVibration();
    static void HeavyVibration(engine::Vector2 frogLandPos, engine::SceneObject* platform, bool isLastPlatform);
    static void HeavyVibration();
    static void ToggleVibrations(bool isOn);
};
