/*
 * Declares a sound player whose handler takes the jump event's start position.
 */
#pragma once
#include "engine/math/Vector.h"
#include "game/audio/EventSoundPlayer.h"

// The take-off.
class JumpSound : public EventSoundPlayer {
public:
    void DeclareHandlers(engine::Handlers& h) override;

private:
    void PlaySound(engine::Vector2 startPos);
};
