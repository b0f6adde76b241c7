#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

// A tap sound on every UI button loaded by its first frame, shown or not; the buttons' own
// listeners keep working.
class ButtonTapSound : public engine::Component {
public:
    void OnFirstFrame() override;

private:
    void PlaySound();

    engine::Ref<engine::AudioSource> _tapSound;
};
