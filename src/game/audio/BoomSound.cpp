#include "game/audio/BoomSound.h"

#include "engine/core/SceneData.h"
#include "game/core/GameEvents.h"

static engine::Registration<BoomSound> reg("BoomSound");

void BoomSound::WhenEnabled() { RunOverTriggerEvents::OnRunOver.Subscribe<&BoomSound::PlaySound>(this); }

void BoomSound::WhenDisabled() { RunOverTriggerEvents::OnRunOver.Unsubscribe<&BoomSound::PlaySound>(this); }
