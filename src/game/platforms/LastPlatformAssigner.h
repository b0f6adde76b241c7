#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/core/GameEvents.h"

// Turns the platform the level tracker names as the level's last into the checkpoint: as wide as
// the ground platform, on the centre line, marked and re-dressed.
class LastPlatformAssigner : public engine::Component {
public:
    engine::Ref<engine::SceneObject> GroundPlatform;  // the platform the frog starts on; its scale is copied

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

private:
    void BecomeLastPlatform(engine::SceneObject* platform);

    engine::Vector2 _scale{};
};
