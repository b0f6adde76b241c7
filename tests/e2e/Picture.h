#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A picture file read with SDL_image, as RGBA bytes.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

    // Empty when the file cannot be read as a picture.
    static std::optional<Picture> Load(const std::string& path);
    // True when the file starts with the PNG signature.
    static bool IsPng(const std::string& path);

    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    std::size_t DistinctColours() const;
    // Writes the picture as a PNG; false when it cannot.
    bool Save(const std::string& path) const;
};

// A box of pixels, given as fractions of the picture's width and height.
struct Box {
    double left, top, right, bottom;
};

// The share of the box's pixels in which the two pictures (of one size) differ by more than
// `tolerance` in some channel.
double ShareDiffering(const Picture& a, const Picture& b, Box box, int tolerance = 8);

// Where two pictures of one size differ by more than `tolerance`: those pixels red, the rest a faded copy of `a`.
Picture DifferenceOf(const Picture& a, const Picture& b, int tolerance = 8);

}  // namespace e2e
