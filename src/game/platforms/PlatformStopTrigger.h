#pragma once
#include "engine/core/Component.h"
#include "game/core/GameEvents.h"

#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

// The stop area of a platform: a dropping frog inside it freezes every moving platform, once.
class PlatformStopTrigger : public engine::Component, public PlatformStopTriggerEvents {
public:
    void StopOnDroppingFrog(engine::Collider2D& other);

    void WhenTriggerEntered(engine::Collider2D& other) override { StopOnDroppingFrog(other); }
    void WhileTriggerStays(engine::Collider2D& other) override { StopOnDroppingFrog(other); }

    bool DidStop() const { return _didStop; }

private:
    bool _didStop = false;
    engine::Ref<engine::Collider2D> _seen;  // the collider last reported inside
    bool _seenIsFrog = false;
    engine::Ref<engine::Rigidbody2D> _seenBody;  // its frog's body
};
