#pragma once
#include <algorithm>
#include <cstdlib>

#include "engine/render/PixelBuffer.h"

namespace frogtest {

// How far two pictures of the same size are apart. A pixel counts as off when no pixel of the
// other picture in its 3 x 3 neighbourhood is within `tolerance` levels on every channel: the two
// renderers place edges up to a pixel apart (the GPU samples at fractional places).
struct Difference {
    long off = 0;       // pixels off
    double mean = 0.0;  // mean channel difference, pixel for pixel
};
inline int Distance(const engine::PixelBuffer& a, const engine::PixelBuffer& b, int x, int y, int bx, int by) {
    const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4,
                      j = (static_cast<std::size_t>(by) * b.width + bx) * 4;
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a.rgba[i + c] - b.rgba[j + c]));
    return most;
}
inline Difference Compare(const engine::PixelBuffer& a, const engine::PixelBuffer& b, int tolerance) {
    Difference d;
    double sum = 0.0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            int best = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int bx = x + dx, by = y + dy;
                    if (bx >= 0 && by >= 0 && bx < b.width && by < b.height)
                        best = std::min(best, Distance(a, b, x, y, bx, by));
                }
            d.off += best > tolerance;
            const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
            for (int c = 0; c < 3; ++c) sum += std::abs(a.rgba[i + c] - b.rgba[i + c]);
        }
    d.mean = sum / (3.0 * a.width * a.height);
    return d;
}

}  // namespace frogtest
