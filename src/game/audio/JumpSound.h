#pragma once
#include "game/audio/EventSoundPlayer.h"
#include "engine/math/Vector.h"

// The take-off.
class JumpSound : public EventSoundPlayer {
public:
    void DeclareHandlers(engine::Handlers& h) override;

private:
    void PlaySound(engine::Vector2 startPos);
};
