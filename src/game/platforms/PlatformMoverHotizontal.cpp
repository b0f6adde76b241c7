/*
 * Supplies the sideways direction for the shared platform motion; Flip turns right into left and
 * anything else into right.
 */
#include "game/platforms/PlatformMoverHotizontal.h"

#include "engine/core/FieldCodecs.h"

void PlatformMoverHotizontal::AtCreation() { _dir = engine::Vector2::Right(); }

void PlatformMoverHotizontal::Flip() {
    _dir = _dir == engine::Vector2::Right() ? engine::Vector2::Left() : engine::Vector2::Right();
}

static engine::Registration<PlatformMoverHotizontal> reg("PlatformMoverHotizontal");
