#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class AudioSource;
}

// Holds the music when a game ends (run over or level complete) and lets it go on at the next jump.
class MusicTrigger : public engine::Component {
public:
    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

    void Pause();
    void UnPause(engine::Vector2 obj);

private:
    engine::Ref<engine::AudioSource> _audioSource;
};
