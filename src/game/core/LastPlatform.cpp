/*
 * Looks for the marker component on a platform; a null platform counts as not last.
 */
#include "game/core/LastPlatform.h"

#include "engine/core/Registry.h"

static engine::Registration<LastPlatform> reg("LastPlatform");

bool LastPlatform::IsLastPlatform(const engine::SceneObject* platform) {
    return platform && platform->GetComponent<LastPlatform>() != nullptr;
}
