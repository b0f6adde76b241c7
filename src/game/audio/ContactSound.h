#pragma once
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"
#include "game/audio/EventSoundPlayer.h"

// The touch-down: the frog's first touch of a platform from above.
class ContactSound : public EventSoundPlayer {
public:
    void DeclareHandlers(engine::Handlers& h) override;

private:
    void PlaySound(engine::Vector2 froglandpos, engine::SceneObject* platform, bool islastplatform);
};
