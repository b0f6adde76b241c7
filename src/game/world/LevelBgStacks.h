#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

// One background level: the four stacks of the backdrop from a score on.
class LevelBgStacks : public engine::Component {
public:
    int MinScore = 0;                        // the score from which this level applies
    std::vector<engine::Template> BgStacks;  // exactly BgStacker::StacksPerLevel stack templates, bottom first
};
