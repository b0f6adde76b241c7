#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

// Base of the sounds that play their own object's source on one game event. Playing always starts
// the clip from its beginning, cutting it if it still plays.
class EventSoundPlayer : public engine::Component {
public:
    void AtCreation() override;

protected:
    void PlaySound();

    engine::Ref<engine::AudioSource> _audioSource;
};
