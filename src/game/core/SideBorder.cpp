/*
 * Registers the marker under its name; it has no behaviour.
 */
#include "game/core/SideBorder.h"

#include "engine/core/Registry.h"

static engine::Registration<SideBorder> reg("SideBorder");
