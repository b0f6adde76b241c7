/*
 * Registers the marker component by name; it has no fields or operations.
 */
#include "game/ui/ProgressBarFill.h"

#include "engine/core/SceneData.h"

namespace tavlo::progressbar {
static engine::Registration<ProgressBarFill> reg("tavlo.progressbar.ProgressBarFill");
}
