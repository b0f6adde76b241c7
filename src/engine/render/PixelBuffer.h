#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// 8-bit RGBA colour of one pixel.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

// A copy of a rendered picture, row by row from the top, 4 bytes (R, G, B, A) per pixel.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Rgba8 At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    bool operator==(const PixelBuffer&) const = default;
};

}  // namespace engine
