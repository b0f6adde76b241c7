#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector.h"

// An aim: one or two segment vectors from a start point. A published aim is never changed,
// so receivers may keep it.
using AimedPath = std::shared_ptr<const std::vector<engine::Vector2>>;

inline AimedPath MakePath(std::vector<engine::Vector2> segments) {
    return std::make_shared<const std::vector<engine::Vector2>>(std::move(segments));
}
