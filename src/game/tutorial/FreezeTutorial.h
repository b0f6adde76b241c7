#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/core/GameEvents.h"

namespace engine {
class Animator;
}

// Level 1's lesson in when to tap: once armed, it stops time as soon as the sweep passes over the
// next platform, shows the hand and waits for the tap on the control bound to UnFreeze, which jumps
// at that very aim. It does so before the first two jumps, then removes itself; in any other level
// it removes itself as soon as the level starts.
class FreezeTutorial : public engine::Component, public FreezeTutorialEvents {
public:
    engine::Ref<engine::SceneObject> Hand;  // the hand hint, active only while frozen (required)
    engine::Ref<engine::Animator> VeveVod;  // the Vevevod figure's animator, real time while frozen (required)

    static constexpr float FreezeDistance = 0.03f;  // path parameter; a sweep this close freezes, inclusive
    static constexpr float StartDelay = 4.0f;       // seconds of real time after the start menu hides
    static constexpr float LandDelay = 2.0f;        // seconds of real time after the first landing

    // Bound to the full-screen control that shows with the hand.
    void UnFreeze();

    void ToggleFreezeTutorial(std::int32_t level, std::int32_t size);
    void TurnOnAfterStart();
    void SaveT(engine::Vector2 pos, float t);
    void FreezeOnT(float t);
    void HandleLand(engine::Vector2 froglandpos, engine::SceneObject* platform, bool islastplatform);

    bool IsFrozen() const { return _isFreeze; }
    bool IsOn() const { return _isOn; }

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

private:
    engine::Routine TurnOn(float delay);
    void Freeze();

    float _t = 0.0f;
    bool _isFreeze = false;
    bool _isOn = false;
    std::int32_t _landCount = 0;
};
