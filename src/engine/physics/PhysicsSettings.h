#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Layers.h"
#include "engine/math/Vector.h"

namespace engine {

// The project-wide physics settings behind Physics2D, read by every scene's world.
struct PhysicsSettings {
    Vector2 gravity;
    bool queriesHitTriggers = false;
    std::array<unsigned, Layers::Count> collides{};  // per layer: the layers it meets
    std::uint64_t version = 1;                       // bumped on every change

    static PhysicsSettings& Current();
};

}  // namespace engine
