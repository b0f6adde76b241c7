/*
 * Registers SideBorder under its name, with no fields declared.
 */
#include "game/player/SideBorder.h"

#include "engine/core/Registry.h"

static engine::Registration<SideBorder> reg("SideBorder");
