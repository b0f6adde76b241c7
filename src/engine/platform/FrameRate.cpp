/*
 * Holds one process-wide frame rate target and stores negative requests as 0.
 */
#include "engine/platform/FrameRate.h"

#include <algorithm>

namespace engine {

namespace {
int g_target = 0;
}

void FrameRate::SetTarget(int framesPerSecond) { g_target = std::max(0, framesPerSecond); }
int FrameRate::Target() { return g_target; }

}  // namespace engine
