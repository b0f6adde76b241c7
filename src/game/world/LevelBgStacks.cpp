/*
 * Registers the component and exposes its score threshold and stack templates as named fields.
 */
#include "game/world/LevelBgStacks.h"

static engine::Registration<LevelBgStacks> reg("LevelBgStacks", [](auto& t) {
    t.Field("MinScore", &LevelBgStacks::MinScore).Field("BgStacks", &LevelBgStacks::BgStacks);
});
