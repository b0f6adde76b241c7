#include "game/audio/ContactSound.h"

#include "engine/core/SceneData.h"
#include "game/core/GameEvents.h"

static engine::Registration<ContactSound> reg("ContactSound");

void ContactSound::WhenEnabled() { FrogLandDetectorEvents::OnContact.Subscribe<&ContactSound::PlaySound>(this); }

void ContactSound::WhenDisabled() { FrogLandDetectorEvents::OnContact.Unsubscribe<&ContactSound::PlaySound>(this); }

void ContactSound::PlaySound(engine::Vector2, engine::SceneObject*, bool) { EventSoundPlayer::PlaySound(); }
