#pragma once
#include "engine/core/Component.h"

namespace tavlo::progressbar {

// Marks the fill picture of a progress bar.
class ProgressBarFill : public engine::Component {};

}  // namespace tavlo::progressbar
