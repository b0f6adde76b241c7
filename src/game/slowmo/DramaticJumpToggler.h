#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/core/GameEvents.h"

class CrosshairColor;

// Stages a jump onto a sideways-moving platform: as soon as one is created the crosshair turns red,
// the dramatic music plays, the red alert pulses and the extra-hard-jump notice shows; the drop from
// the end of the path then runs in slow motion for SlowMoTime real seconds. The next platform that
// does not move sideways ends it.
class DramaticJumpToggler : public engine::Component {
public:
    using MoveType = PlatformMoveAssignerEvents::MoveType;

    bool IsTest = false;                           // test switch: every platform counts as dramatic
    float SlowMoTime = 1.2f;                       // seconds of real time
    engine::Ref<::CrosshairColor> CrosshairColor;  // whose tint is switched

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

    void ToggleDrama(MoveType moveType);
    void StartSlowMo(engine::Vector2 frogPos);

private:
    engine::Routine StopSlowMo();

    bool _isDrama = false;
};
