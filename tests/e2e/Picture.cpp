/*
 * Decodes picture files into packed RGBA bytes through SDL and SDL_image, writes them back as PNG,
 * and compares two pictures pixel by pixel. Load sets width, height and rgba together, and the
 * other functions rely on rgba holding width * height * 4 bytes. The comparisons look at red,
 * green and blue only, so a change in alpha alone is no difference.
 */
#include "e2e/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unordered_set>

namespace e2e {

std::optional<Picture> Picture::Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    // RGBA32 names the byte order in memory on any endianness, so offset 0 of a pixel is red and
    // offset 3 is alpha whatever the file held.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Picture p;
    p.width = rgba->w;
    p.height = rgba->h;
    p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4; the padding must
    // not end up in rgba.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&p.rgba[static_cast<std::size_t>(y) * p.width * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(p.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return p;
}

bool Picture::IsPng(const std::string& path) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[8] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // A file shorter than eight bytes fails on gcount before its zero-filled tail is compared.
    return in.gcount() == sizeof head && std::memcmp(head, signature, sizeof head) == 0;
}

std::size_t Picture::DistinctColours() const {
    std::unordered_set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        std::uint32_t c;
        // All four bytes form the key, so pixels that differ only in alpha count as two colours.
        std::memcpy(&c, &rgba[i], 4);
        seen.insert(c);
    }
    return seen.size();
}

bool Picture::Save(const std::string& path) const {
    // The surface borrows the bytes of rgba instead of copying them; freeing it leaves them to the
    // vector.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    return ok;
}

Picture DifferenceOf(const Picture& a, const Picture& b, int tolerance) {
    Picture d = a;
    if (a.width != b.width || a.height != b.height) return d;
    for (std::size_t i = 0; i + 3 < d.rgba.size(); i += 4) {
        bool differs = false;
        for (int c = 0; c < 3; ++c) differs = differs || std::abs(int{a.rgba[i + c]} - int{b.rgba[i + c]}) > tolerance;
        // Fading maps 0..255 to 128..191 (255 / 4 = 63, plus 128), so no faded pixel can look like
        // the pure red of a difference.
        for (int c = 0; c < 3; ++c)
            d.rgba[i + c] = differs ? (c == 0 ? 255 : 0) : static_cast<std::uint8_t>(128 + a.rgba[i + c] / 4);
        d.rgba[i + 3] = 255;
    }
    return d;
}

double ShareDiffering(const Picture& a, const Picture& b, Box box, int tolerance) {
    // Sizes that differ give 0.0, the same result as two equal pictures.
    if (a.width != b.width || a.height != b.height || a.width == 0) return 0.0;
    // Edges are cut to whole pixels and the right and bottom ones are exclusive: 0.08 to 0.92 of
    // 540 gives columns 43 to 495. Clamping keeps At inside the picture for fractions outside
    // 0..1.
    const int x0 = std::clamp(static_cast<int>(box.left * a.width), 0, a.width);
    const int x1 = std::clamp(static_cast<int>(box.right * a.width), 0, a.width);
    const int y0 = std::clamp(static_cast<int>(box.top * a.height), 0, a.height);
    const int y1 = std::clamp(static_cast<int>(box.bottom * a.height), 0, a.height);
    std::size_t differing = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int{p[c]} - int{q[c]}) > tolerance) {
                    // Leaving at the first differing channel counts a pixel once.
                    ++differing;
                    break;
                }
        }
    return all ? static_cast<double>(differing) / static_cast<double>(all) : 0.0;
}

}  // namespace e2e
