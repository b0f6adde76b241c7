#pragma once
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <SDL_pixels.h>
#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class RasterCache;
struct SpriteSource;

// A colour down a picture whose every row is one colour: at this many texture rows from the top
// (0.5 is the middle of the first row).
struct GradientStop {
    float row = 0.0f;
    SDL_Color color{255, 255, 255, 255};
};

// A texture and its size in pixels.
struct TextureView {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;   // every pixel fully opaque: drawn without blending, it looks the same
    std::uint64_t id = 0;  // unique to this texture among all ever made, also when its address is reused
    SDL_Rect solid{};      // texture pixels fully opaque (a panel's body); empty when none worth knowing
};

// The textures one SDL renderer has made: sprites (SVG rasterised at the size they are drawn,
// rounded up to half-octave steps so a sprite that grows or shrinks is not rasterised every frame),
// and rendered texts, dropped when unused for a while.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The sprite for drawing at about this many output pixels across and high. While misses are
    // deferred, an SVG not yet rasterised at that size gives an empty view and is noted for later.
    TextureView Sprite(const SpriteSource& source, float pixelWidth, float pixelHeight);
    void SetDeferMisses(bool on) { _defer = on; }
    // SVG rasters are taken from (and kept in) this cache; none: always rasterised.
    void SetRasterCache(std::shared_ptr<RasterCache> cache) { _rasters = std::move(cache); }
    // The target's size in pixels: no raster is made larger than a few times its area, however large
    // a sprite is drawn (0 x 0: only the fixed limit on a side).
    void SetTargetSize(int width, int height);
    // A sprite that grows or shrinks into a size not yet rasterised is drawn from its nearest
    // raster meanwhile, and the new one made on a thread (a window: a frame must not wait). Off,
    // every frame is drawn from the rasters of its sizes (pictures that must not depend on timing).
    void SetStandIns(bool on) { _standIns = on; }
    // A sprite about to come into view at about this size: once the first frame is out it is
    // rasterised on a thread of its own, and its texture made at a later EndFrame, so that the
    // frame it comes into view in does not wait for it. Call each frame it is still wanted.
    void Prefetch(const SpriteSource& source, float pixelWidth, float pixelHeight);
    // True when the picture is one opaque colour all over (given in color): drawn stretched it is a
    // filled rectangle, which costs a fraction of a stretched copy.
    bool SolidColor(const SpriteSource& source, SDL_Color& color);
    // The colours down the rows when the picture is opaque and each of its rows one colour (a sky
    // kept as a narrow strip), else null. Only rows where the colours stop running on in a
    // straight line are kept: the rows between are within a level of the line between their
    // neighbours. First and last row always. Looked at once per picture.
    const std::vector<GradientStop>* VerticalGradient(const SpriteSource& source);
    struct Solid {
        bool uniform = false;
        SDL_Color color{255, 255, 255, 255};
    };
    // Rasterises every noted SVG, side by side on several threads, and makes their textures.
    // False when nothing was noted.
    bool ResolvePending();
    // White text (tint it with colour modulation); wrapWidth 0 breaks only at newlines; align
    // 0 left, 1 centre, 2 right for wrapped lines. Empty view when there is no font or no text.
    TextureView Text(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align);

    // Call once per drawn frame: forgets texts unused for a while, makes the texture of one picture
    // rasterised early, starts those asked for.
    void EndFrame();
    // Textures made so far (sprites at a new size, new texts).
    std::uint64_t TexturesMade() const { return _made; }
    // Pictures being rasterised on threads ahead of their first draw.
    std::size_t TexturesComing() const { return _early.size(); }

private:
    using Key = std::pair<const SpriteSource*, int>;  // the picture and its half-octave step
    using Sprites = std::map<Key, TextureView>;
    Key KeyFor(const SpriteSource& src, float pixelWidth, float pixelHeight) const;
    TTF_Font* Font(int pixelSize, bool bold);
    // place: a node made ahead for the sprite's entry, or an empty one.
    void Add(const SpriteSource& src, int step, SDL_Surface* raster, Sprites::node_type place = {});
    const TextureView* StandIn(const Key& key) const;
    bool StartEarly(const Key& key);

    SDL_Renderer* _renderer;
    Sprites _sprites;
    std::vector<Key> _pending;
    std::vector<Key> _wanted;  // asked for early this frame
    // A picture being rasterised early, and the place its texture will take among the sprites, made
    // when it starts: the frame it lands in allocates nothing.
    struct Early {
        std::future<SDL_Surface*> raster;
        Sprites::node_type place;
    };
    std::map<Key, Early> _early;
    std::map<const SpriteSource*, Solid> _solid;
    std::map<const SpriteSource*, std::vector<GradientStop>> _gradients;  // empty: not a gradient
    std::shared_ptr<RasterCache> _rasters;
    bool _defer = false;
    bool _standIns = false;
    double _rasterAreaCap = 0.0;  // pixels; 0: none
    struct TextEntry {
        TextureView view;
        std::uint64_t lastUsed = 0;
    };
    // Compares a stored key with a looked-up one holding a string_view, so a look-up copies no text
    // (std::less<> on the two tuple types does not compile with every compiler).
    struct TextKeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a) < View(b);
        }
        template <class K>
        static std::tuple<std::string_view, int, bool, int, int> View(const K& k) {
            return {std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k), std::get<4>(k)};
        }
    };
    std::map<std::tuple<std::string, int, bool, int, int>, TextEntry, TextKeyLess> _texts;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    std::uint64_t _frame = 0;
    std::uint64_t _made = 0;
    bool _ttf = false;
    bool _warnedFont = false;
};

// The system font files: DejaVu Sans (regular, bold), or $FROG_FONT / $FROG_FONT_BOLD when set.
std::string FindFontFile(bool bold);

}  // namespace engine
