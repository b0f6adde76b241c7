/*
 * Picks a clip for each OnLand from the landings counted so far and the level size that OnNewLevel
 * delivers. That event has to come first: with _size still 0, the first landing already gets the
 * last clip.
 */
#include "game/audio/LandingSounds.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"

static engine::Registration<LandingSounds> reg("LandingSounds",
                                               [](auto& t) { t.Field("Sounds", &LandingSounds::Sounds); });

void LandingSounds::AtCreation() { _audioSource = GetComponent<engine::AudioSource>(); }

void LandingSounds::DeclareHandlers(engine::Handlers& h) {
    h.On<&LandingSounds::PlaySound>(FrogLandDetectorEvents::OnLand, this)
        .On<&LandingSounds::ResetSounds>(LevelTrackerEvents::OnNewLevel, this);
}

// With 4 clips and size 10, landings 0 to 6 give clip 0, landing 7 gives 1 and landing 9 gives 3.
int LandingSounds::ClipIndex(int landing, int clips, int size) {
    // Landings past the level's size keep the last clip rather than read past the list.
    return std::clamp(landing + clips - size, 0, std::max(clips - 1, 0));
}

void LandingSounds::ResetSounds(std::int32_t, std::int32_t size) {
    _curr = 0;
    _size = size;
}

void LandingSounds::PlaySound(engine::Vector2, engine::SceneObject*, bool) {
    const int clips = static_cast<int>(Sounds.size());
    if (clips > 0) {
        _audioSource->Clip = Sounds[ClipIndex(_curr, clips, _size)];
        _audioSource->Play();
    }
    ++_curr;
}
