#pragma once
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TheOne.h"

namespace engine {
class AudioSource;
}

namespace tavlo::slowmo {

// Switches the whole game into slow motion and back: game time, the fixed physics step and the
// pitch of every sound known at start-up, all by the same factor. Values are set from the stored
// normal ones, never multiplied onto the current ones, so repeated calls do not compound.
class SlowMoToggler : public engine::Component {
public:
    static constexpr float SlowDownFactor = 0.25f;
    static constexpr engine::TheOne<SlowMoToggler> Instance{};  // the live toggler

    bool IgnoreAudio = false;  // leave every pitch alone
    bool IsLog = false;        // a warning line at every switch

    void AtCreation() override;

    void StartSlowMo();
    void StopSlowMo();
    void RegisterNewSound(engine::AudioSource* audioSource);

private:
    struct Known {
        engine::Ref<engine::AudioSource> source;
        float pitch;  // its normal pitch
    };
    void InitPitchMap();
    void SlowMoPitch();
    void ResetPitch();

    float _origFixedDeltaTime = 0.0f;  // seconds of game time
    std::map<const engine::AudioSource*, Known> _pitchMap;
};

}  // namespace tavlo::slowmo
