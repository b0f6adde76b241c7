#pragma once

class b2Shape;
struct b2Transform;

namespace engine {

// What b2TestOverlap answers for two shapes of one child each (the game's boxes), found cheaply
// where it can be: two boxes that are axis-aligned in the world meet when the gap between their
// edges is under their two skins (b2_polygonRadius each). Near that skin, where GJK's rounding
// decides, and for every other shape, Box2D's own test answers, so the result is always its own.
bool ShapesOverlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB);

}  // namespace engine
