/*
 * Declares a level's loadable fields, taking both bounds for the stack list from the constant
 * BgStacker checks at creation.
 */
#include "game/world/LevelBgStacks.h"

#include "engine/core/FieldCodecs.h"
#include "game/world/BgStacker.h"

static engine::Registration<LevelBgStacks> reg("LevelBgStacks", [](auto& t) {
    constexpr std::size_t Stacks = BgStacker::StacksPerLevel;
    t.Field("MinScore", &LevelBgStacks::MinScore)
        .Unit("points")
        .Field("BgStacks", &LevelBgStacks::BgStacks, engine::Entries{Stacks, Stacks});
});
