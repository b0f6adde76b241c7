#include "engine/platform/DisplayPacer.h"

#include <algorithm>

namespace engine {

bool DisplayPacer::Due(double now, int targetFps) {
    const bool first = _last < 0.0;
    _credit += first ? 0.0 : now - _last;
    _last = now;
    if (targetFps <= 0 || first) return true;
    const double period = 1.0 / targetFps;
    if (_credit < 0.75 * period) return false;
    // What is left over is kept within bounds: no burst of frames after the page was away, and a
    // screen a touch faster than the target does not drift into skipping.
    _credit = std::clamp(_credit - period, -0.1 * period, 0.5 * period);
    return true;
}

}  // namespace engine
