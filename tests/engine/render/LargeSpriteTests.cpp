#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/RenderFixture.h"

namespace frogtest {
namespace {

// The largest block SDL (and the picture libraries on it) is asked for while a Watch lives.
class LargestSdlBlock {
public:
    LargestSdlBlock() {
        SDL_GetMemoryFunctions(&_malloc, &_calloc, &_realloc, &_free);
        _largest = 0;
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, _free);
    }
    ~LargestSdlBlock() { SDL_SetMemoryFunctions(_malloc, _calloc, _realloc, _free); }
    std::size_t Bytes() const { return _largest; }

private:
    static void Note(std::size_t n) {
        for (std::size_t seen = _largest; n > seen && !_largest.compare_exchange_weak(seen, n);) {
        }
    }
    static void* Malloc(std::size_t n) {
        Note(n);
        return _malloc(n);
    }
    static void* Calloc(std::size_t count, std::size_t size) {
        Note(count * size);
        return _calloc(count, size);
    }
    static void* Realloc(void* p, std::size_t n) {
        Note(n);
        return _realloc(p, n);
    }
    static inline SDL_malloc_func _malloc = nullptr;
    static inline SDL_calloc_func _calloc = nullptr;
    static inline SDL_realloc_func _realloc = nullptr;
    static inline SDL_free_func _free = nullptr;
    static inline std::atomic<std::size_t> _largest{0};
};

struct Sample {
    int x, y;
    engine::Rgba8 color;
};

// The test card (eight colour bars across its top 40 %) drawn at a size far beyond the 108 x 192
// picture (10 pixels a unit), placed so that the picture sees only the edge between its green and
// magenta bars.
struct LargeCase {
    const char* name;
    const char* sprite;  // the SpriteRenderer's fields after Sprite
    float x, y;          // where the card's centre is, in card sizes
    float rotation;      // degrees
    std::vector<Sample> samples;
    bool tiles = false;  // its tiles keep their size: the samples hold at any size
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

constexpr engine::Rgba8 BarGreen{0, 255, 0, 255}, BarMagenta{255, 0, 255, 255};

class LargeSprite : public RenderTest, public ::testing::WithParamInterface<LargeCase> {};

// The software renderer scales a copy that goes past the picture's edges into a picture of the
// copy's whole size, and a sprite's raster follows its drawn size: a sprite a million units across
// asked for petabytes. Drawn now from the part that can be seen, it takes no block larger than a few
// pictures of the target, and looks as it should: the bars' edge where it is at 304 units; one
// colour of the card at a million, where one texel of its raster covers the picture many times over.
TEST_P(LargeSprite, IsDrawnFromWhatCanBeSeenWithinTheTargetsMemory) {
    const LargeCase& c = GetParam();
    for (const float size : {304.0f, 1e6f}) {  // half of each a whole number of tiles
        SCOPED_TRACE(size);
        const std::string card = R"({"name":"Card","position":[)" + std::to_string(c.x * size) + "," +
                                 std::to_string(c.y * size) + R"(],"rotation":)" + std::to_string(c.rotation) +
                                 R"(,"components":[{"type":"SpriteRenderer","Sprite":"sprites/test_card.svg",)" +
                                 c.sprite + R"(,"Size":[)" + std::to_string(size) + "," + std::to_string(size) + "]}]}";
        Load(std::string(BlueCamera) + "," + card);
        engine::PixelBuffer shown;
        std::size_t largest = 0;
        {
            LargestSdlBlock watch;
            renderer->DrawFrame();
            shown = renderer->ReadPixels();
            largest = watch.Bytes();
        }
        EXPECT_LE(largest, 4u * 108u * 192u * 4u) << "bytes in one block, for a picture of " << 108 * 192 * 4;
        if (size < 1000.0f || c.tiles) {
            for (const Sample& p : c.samples)
                EXPECT_TRUE(Near(shown.At(p.x, p.y), p.color, 6)) << "at " << p.x << "," << p.y;
        } else {
            // A raster texel is far larger than the picture: it shows one colour, the card's.
            for (int y = 0; y < 192; y += 7)
                for (int x = 0; x < 108; x += 7) ASSERT_EQ(shown.At(x, y), shown.At(0, 0)) << "at " << x << "," << y;
            EXPECT_FALSE(Near(shown.At(0, 0), Blue, 30)) << "the camera's background, not the card";
        }
        engine.RemoveService(renderer.get());
        renderer.reset();
    }
}

const std::vector<Sample> GreenLeft{{20, 96, BarGreen}, {88, 96, BarMagenta}};
const std::vector<Sample> MagentaLeft{{20, 96, BarMagenta}, {88, 96, BarGreen}};

INSTANTIATE_TEST_SUITE_P(
    Cases, LargeSprite,
    ::testing::Values(
        LargeCase{"Plain", R"("FlipX":false)", 0.0f, -0.3f, 0.0f, GreenLeft},
        LargeCase{"Flipped", R"("FlipX":true)", 0.0f, -0.3f, 0.0f, MagentaLeft},
        LargeCase{"UpsideDown", R"("FlipY":true)", 0.0f, 0.3f, 0.0f, GreenLeft},
        LargeCase{"Turned", R"("FlipX":false)", 0.0f, 0.3f, 180.0f, MagentaLeft},
        LargeCase{"TurnedAQuarter", R"("FlipX":false)", 0.3f, 0.0f, 90.0f, {{54, 40, BarMagenta}, {54, 150, BarGreen}}},
        // Tiles of 4 units from the bottom-left corner: [0, 4] x [0, 4] is right above the
        // middle, its bars 5 pixels wide from x 54; yellow is the second bar of the tile left of it.
        LargeCase{"Tiled",
                  R"("Mode":"Tiled")",
                  0.0f,
                  0.0f,
                  0.0f,
                  {{56, 62, White}, {81, 62, {255, 0, 0, 255}}, {21, 62, {255, 255, 0, 255}}},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frogtest
