/*
 * Registers the marker type by which ProgressBar finds its fill.
 */
#include "game/ui/ProgressBarFill.h"

#include "engine/core/FieldCodecs.h"

namespace tavlo::progressbar {
static engine::Registration<ProgressBarFill> reg("tavlo.progressbar.ProgressBarFill");
}
