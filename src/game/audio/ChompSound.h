#pragma once
#include "engine/math/Vector.h"
#include "game/audio/EventSoundPlayer.h"

// The chomp at the end of the aimed path, as the frog starts to fall.
class ChompSound : public EventSoundPlayer {
public:
    void DeclareHandlers(engine::Handlers& h) override;

private:
    void PlaySound(engine::Vector2 fallPos);
};
