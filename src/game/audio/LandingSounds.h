#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"

namespace engine {
class AudioSource;
}

// The landing sound climbs towards the level's last platform: the last landings of a level play the
// clips in order, ending with the last clip on the last landing; earlier ones play the first clip.
class LandingSounds : public engine::Component {
public:
    std::vector<engine::AudioClip> Sounds;  // the landing clips in climbing order

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

    // The clip landing `landing` (from 0) of a level of `size` landings plays, of `clips` clips.
    static int ClipIndex(int landing, int clips, int size);

private:
    void PlaySound(engine::Vector2 frogJumpPos, engine::SceneObject* platform, bool isLastPlatform);
    void ResetSounds(std::int32_t level, std::int32_t size);

    engine::Ref<engine::AudioSource> _audioSource;
    std::int32_t _curr = 0;  // landings played in this level
    std::int32_t _size = 0;  // this level's size
};
