/*
 * Declares a component that keeps a reference to its audio source and plays it from an event
 * handler.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

// The level's completion.
class LevelCompleteSound : public engine::Component {
public:
    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

private:
    void PlaySound();

    engine::Ref<engine::AudioSource> _audio;
};
