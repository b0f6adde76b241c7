#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TheOne.h"

namespace engine {
class AudioSource;
}

// Chooses the music of the scene's one music source: the start-menu piece from the first frame and
// whenever the menu shows, the normal piece once it hides, the dramatic piece while drama is on.
// Every choice plays its piece from the start.
class MusicSelector : public engine::Component {
public:
    static constexpr engine::TheOne<MusicSelector> Instance{};  // the selector of the current scene

    engine::AudioClip _normal;     // music for normal play; required
    engine::AudioClip _dramatic;   // music while drama mode is on; required
    engine::AudioClip _startMenu;  // music for the start menu

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;
    void OnFirstFrame() override;

    void Normal();
    void Dramatic();

private:
    void Init();
    void PlayStartMenu();
    void Play(const engine::AudioClip& clip);

    engine::Ref<engine::AudioSource> _audio;
};
