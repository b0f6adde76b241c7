#include "engine/platform/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowPlacement::Rect WindowPlacement::Place(int width, int height, const Rect& usable, const Frame& frame) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int roomW = std::max(usable.w - frame.left - frame.right, 1);
    const int roomH = std::max(usable.h - frame.top - frame.bottom, 1);
    const double scale = std::min({1.0, static_cast<double>(roomW) / width, static_cast<double>(roomH) / height});
    Rect r;
    // Rounded down, so that the shape is kept to the point and the window never spills over.
    r.w = std::max(1, static_cast<int>(std::floor(width * scale + 1e-9)));
    r.h = std::max(1, static_cast<int>(std::floor(height * scale + 1e-9)));
    r.x = usable.x + frame.left + (roomW - r.w) / 2;
    r.y = usable.y + frame.top + (roomH - r.h) / 2;
    return r;
}

}  // namespace engine
