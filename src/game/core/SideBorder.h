#pragma once
#include "engine/core/Component.h"

// Marks a side border of the play area: aiming rays bend only here, and the platform positioner
// keeps platforms clear of it. Its presence on a collider's object is all that is tested.
class SideBorder : public engine::Component {};
