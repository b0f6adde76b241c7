#pragma once
#include "game/audio/EventSoundPlayer.h"

// The frog run over.
class BoomSound : public EventSoundPlayer {
public:
    void DeclareHandlers(engine::Handlers& h) override;
};
