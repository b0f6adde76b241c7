#include "game/audio/ButtonTapSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/ui/Button.h"

static engine::Registration<ButtonTapSound> reg("ButtonTapSound");

void ButtonTapSound::OnFirstFrame() {
    _tapSound = GetComponent<engine::AudioSource>();
    if (!_tapSound) throw engine::NullReferenceError("ButtonTapSound needs an AudioSource on its object!");
    for (engine::Button* button : engine::Button::All()) {
        // The buttons end with the scene, this component with them: the reference keeps a late tap safe.
        button->AddListener([self = engine::Ref<ButtonTapSound>(this)] {
            if (self) self->PlaySound();
        });
    }
}

void ButtonTapSound::PlaySound() { _tapSound->Play(); }
