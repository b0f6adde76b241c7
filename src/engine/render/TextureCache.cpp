#include "engine/render/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/platform/Log.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
constexpr int MaxRaster = 4096;
// A raster has at most this many times the target's pixels, however large its sprite is drawn: the
// widest in play (a band of clouds drawn across the sky and beyond) has about 3.4 times.
constexpr int RasterAreaPerTarget = 4;
constexpr std::uint64_t TextKeepFrames = 120;
std::atomic<std::uint64_t> g_textureIds{0};
constexpr std::size_t MaxEarly = 4;  // pictures rasterised early at once

// No pixel of an ARGB8888 picture lets anything behind it show through. Most sprites have a
// transparent corner, so the look usually ends at the first pixel.
bool Opaque(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w && opaque; ++x) opaque = (row[x] >> 24) == 0xff;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

// A fully opaque rectangle around the middle of a large picture (a panel's body inside its rounded
// corners): what is drawn under it before it is hidden. The search assumes a convex outline; the
// rectangle found is checked pixel by pixel, so another shape gives a smaller one or none.
SDL_Rect SolidRect(SDL_Surface* s) {
    constexpr int MinSide = 64;
    if (s->w < MinSide || s->h < MinSide) return {};
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return {};
    auto alpha = [s](int x, int y) {
        return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + 4 * x) >> 24;
    };
    auto solid = [&](int x0, int y0, int x1, int y1) {  // inclusive
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (alpha(x, y) != 0xff) return false;
        return true;
    };
    SDL_Rect out{};
    const int cx = s->w / 2, cy = s->h / 2;
    if (alpha(cx, cy) == 0xff) {
        int x0 = cx, x1 = cx, y0 = cy, y1 = cy;
        while (x0 > 0 && alpha(x0 - 1, cy) == 0xff) --x0;
        while (x1 + 1 < s->w && alpha(x1 + 1, cy) == 0xff) ++x1;
        while (y0 > 0 && alpha(cx, y0 - 1) == 0xff) --y0;
        while (y1 + 1 < s->h && alpha(cx, y1 + 1) == 0xff) ++y1;
        // Pulled in evenly until its corners are opaque (rounded corners), then checked whole.
        const auto corners = [&](int i) {
            return alpha(x0 + i, y0 + i) == 0xff && alpha(x1 - i, y0 + i) == 0xff && alpha(x0 + i, y1 - i) == 0xff &&
                   alpha(x1 - i, y1 - i) == 0xff;
        };
        int i = 0;
        while (x0 + i < x1 - i && y0 + i < y1 - i && !corners(i)) ++i;
        if (x1 - x0 - 2 * i >= MinSide && y1 - y0 - 2 * i >= MinSide && solid(x0 + i, y0 + i, x1 - i, y1 - i))
            out = {x0 + i, y0 + i, x1 - x0 - 2 * i + 1, y1 - y0 - 2 * i + 1};
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return out;
}

SDL_Texture* Upload(SDL_Renderer* r, SDL_Surface* s, bool& opaque) {
    // ARGB8888 pictures take SDL's fast blending paths in the software renderer.
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? nullptr
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    opaque = Opaque(argb ? argb : s);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, argb ? argb : s);
    if (argb) SDL_FreeSurface(argb);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}
// The SVG at 2^(step / 2) times its natural size, from the cache when it has it; thread-safe.
SDL_Surface* Rasterise(const SpriteSource& src, int step, RasterCache* cache) {
    const float scale = std::pow(2.0f, static_cast<float>(step) / 2.0f);
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.height) * scale)));
    return cache ? cache->Raster(src.svgText, w, h) : RasteriseSvg(src.svgText, w, h);
}

// One colour on every pixel, fully opaque: such a picture stretched is a filled rectangle.
TextureCache::Solid UniformColor(SDL_Surface* s) {
    TextureCache::Solid out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return out;
    SDL_LockSurface(rgba);
    const auto* first = static_cast<const Uint8*>(rgba->pixels);
    bool uniform = first[3] == 255;
    for (int y = 0; y < rgba->h && uniform; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w && uniform; ++x) uniform = std::equal(row + 4 * x, row + 4 * x + 4, first);
    }
    out.uniform = uniform;
    out.color = {first[0], first[1], first[2], first[3]};
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

// Each row's colour when every row of the picture is one opaque colour; empty otherwise.
std::vector<SDL_Color> RowColors(SDL_Surface* s) {
    std::vector<SDL_Color> rows;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return rows;
    SDL_LockSurface(rgba);
    bool ok = true;
    for (int y = 0; y < rgba->h && ok; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        ok = row[3] == 255;
        for (int x = 1; x < rgba->w && ok; ++x) ok = std::equal(row + 4 * x, row + 4 * x + 4, row);
        if (ok) rows.push_back({row[0], row[1], row[2], 255});
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (!ok) rows.clear();
    return rows;
}

// The rows from which the colours run on in a straight line to the next kept row, each row between
// within a level of it.
std::vector<GradientStop> Stops(const std::vector<SDL_Color>& rows) {
    const auto straight = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from + 1; k < to; ++k) {
            const float t = static_cast<float>(k - from) / static_cast<float>(to - from);
            const Uint8 a[3] = {rows[from].r, rows[from].g, rows[from].b}, b[3] = {rows[to].r, rows[to].g, rows[to].b},
                        m[3] = {rows[k].r, rows[k].g, rows[k].b};
            for (int c = 0; c < 3; ++c)
                if (std::fabs(static_cast<float>(a[c]) + (static_cast<float>(b[c]) - a[c]) * t - m[c]) > 1.0f)
                    return false;
        }
        return true;
    };
    std::vector<GradientStop> stops{{0.5f, rows.front()}};
    for (std::size_t from = 0; from + 1 < rows.size();) {
        std::size_t to = from + 1;
        while (to + 1 < rows.size() && straight(from, to + 1)) ++to;
        stops.push_back({static_cast<float>(to) + 0.5f, rows[to]});
        from = to;
    }
    return stops;
}
}  // namespace

std::string FindFontFile(bool bold) {
    if (const char* env = std::getenv(bold ? "FROG_FONT_BOLD" : "FROG_FONT"); env && *env) return env;
    const char* candidates[] = {
        bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
             : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        bold ? "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf" : "/usr/share/fonts/TTF/DejaVuSans.ttf",
        bold ? "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    };
    std::error_code ec;
    for (const char* c : candidates)
        if (std::filesystem::exists(c, ec)) return c;
    return {};
}

TextureCache::TextureCache(SDL_Renderer* renderer) : _renderer(renderer) {
    // Asked for again each frame (hidden panels among them): a steady frame allocates nothing.
    _wanted.reserve(64);
    if (!TTF_WasInit() && TTF_Init() != 0)
        Log::Warning(std::string("Text is off: ") + TTF_GetError());
    else
        _ttf = true;
}

TextureCache::~TextureCache() {
    for (auto& [k, early] : _early)
        if (SDL_Surface* s = early.raster.get()) SDL_FreeSurface(s);
    for (auto& [k, v] : _sprites) SDL_DestroyTexture(v.texture);
    for (auto& [k, v] : _texts) SDL_DestroyTexture(v.view.texture);
    for (auto& [k, f] : _fonts) TTF_CloseFont(f);
}

void TextureCache::SetTargetSize(int width, int height) {
    _rasterAreaCap = static_cast<double>(RasterAreaPerTarget) * std::max(0, width) * std::max(0, height);
}

TextureCache::Key TextureCache::KeyFor(const SpriteSource& src, float pixelWidth, float pixelHeight) const {
    int step = 0;
    if (src.isSvg && src.width > 0 && src.height > 0) {
        const float scale =
            std::max(pixelWidth / static_cast<float>(src.width), pixelHeight / static_cast<float>(src.height));
        // Half-octave steps: the raster is at most 1.41x the drawn size.
        step = scale > 0.0f ? static_cast<int>(std::ceil(std::log2(scale) * 2.0f - 1e-4f)) : -20;
        int maxStep = static_cast<int>(std::floor(
            2.0f * std::log2(static_cast<float>(MaxRaster) / static_cast<float>(std::max(src.width, src.height)))));
        // Each step doubles the raster's area.
        if (_rasterAreaCap > 0.0)
            maxStep = std::min(maxStep, static_cast<int>(std::floor(std::log2(
                                            _rasterAreaCap / (static_cast<double>(src.width) * src.height)))));
        step = std::max(-12, std::min(step, maxStep));
    }
    return {&src, step};
}

TextureView TextureCache::Sprite(const SpriteSource& src, float pixelWidth, float pixelHeight) {
    const Key key = KeyFor(src, pixelWidth, pixelHeight);
    if (auto it = _sprites.find(key); it != _sprites.end()) return it->second;
    const bool raster = src.isSvg && (key.second != 0 || !src.Surface());
    const TextureView* near = raster && _standIns ? StandIn(key) : nullptr;
    if (auto it = _early.find(key); it != _early.end()) {
        // Under way on its own thread: waited for rather than done twice, unless another size of
        // the picture can stand in until it is done.
        if (near && it->second.raster.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return *near;
        SDL_Surface* done = it->second.raster.get();
        Sprites::node_type place = std::move(it->second.place);
        _early.erase(it);
        Add(src, key.second, done, std::move(place));
        return _sprites[key];
    }
    if (near && StartEarly(key)) return *near;
    if (raster && _defer) {
        if (std::find(_pending.begin(), _pending.end(), key) == _pending.end()) _pending.push_back(key);
        return {};
    }
    Add(src, key.second, raster ? Rasterise(src, key.second, _rasters.get()) : nullptr);
    return _sprites[key];
}

// The raster of the same picture at the nearest other size, the larger one on a tie.
const TextureView* TextureCache::StandIn(const Key& key) const {
    const TextureView* best = nullptr;
    int bestDistance = 0;
    for (auto it = _sprites.lower_bound({key.first, INT_MIN}); it != _sprites.end() && it->first.first == key.first;
         ++it) {
        if (!it->second.texture) continue;
        const int d = std::abs(it->first.second - key.second);
        if (!best || d <= bestDistance) {
            best = &it->second;
            bestDistance = d;
        }
    }
    return best;
}

bool TextureCache::StartEarly(const Key& key) {
    if (_early.contains(key)) return true;
    if (_early.size() >= MaxEarly || std::thread::hardware_concurrency() <= 1) return false;
    try {
        Sprites ahead;
        ahead.emplace(key, TextureView{});
        auto make = [key, cache = _rasters] { return Rasterise(*key.first, key.second, cache.get()); };
        _early.emplace(key, Early{std::async(std::launch::async, make), ahead.extract(key)});
        return true;
    } catch (const std::system_error&) {
        return false;  // no thread to be had
    }
}

void TextureCache::Prefetch(const SpriteSource& src, float pixelWidth, float pixelHeight) {
    const Key key = KeyFor(src, pixelWidth, pixelHeight);
    if (!src.isSvg || (key.second == 0 && src.Surface())) return;  // nothing to rasterise
    if (_sprites.contains(key) || _early.contains(key)) return;
    if (std::find(_wanted.begin(), _wanted.end(), key) == _wanted.end()) _wanted.push_back(key);
}

bool TextureCache::SolidColor(const SpriteSource& src, SDL_Color& color) {
    auto it = _solid.find(&src);
    if (it == _solid.end()) {
        // Only small pictures are looked at: a tint is a few pixels stretched over the screen.
        Solid solid;
        SDL_Surface* raster = nullptr;
        if (src.width > 0 && src.height > 0 && src.width * src.height <= 64 * 64)
            raster = src.isSvg && !src.svgText.empty() ? Rasterise(src, 0, nullptr) : nullptr;
        SDL_Surface* picture = raster ? raster : src.Surface();
        if (picture) solid = UniformColor(picture);
        if (raster) SDL_FreeSurface(raster);
        it = _solid.emplace(&src, solid).first;
    }
    color = it->second.color;
    return it->second.uniform;
}

const std::vector<GradientStop>* TextureCache::VerticalGradient(const SpriteSource& src) {
    auto it = _gradients.find(&src);
    if (it == _gradients.end()) {
        std::vector<GradientStop> stops;
        // Narrow strips only: a gradient worth drawing as one is stretched, not kept at full size.
        SDL_Surface* picture = src.Surface();
        if (picture && picture->w <= 64 && picture->h >= 2 && picture->h <= 4096)
            if (const std::vector<SDL_Color> rows = RowColors(picture); !rows.empty()) stops = Stops(rows);
        it = _gradients.emplace(&src, std::move(stops)).first;
    }
    return it->second.empty() ? nullptr : &it->second;
}

bool TextureCache::ResolvePending() {
    if (_pending.empty()) return false;
    const auto jobs = std::move(_pending);
    _pending.clear();
    std::vector<SDL_Surface*> out(jobs.size(), nullptr);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();)
            out[i] = Rasterise(*jobs[i].first, jobs[i].second, _rasters.get());
    };
    const std::size_t helpers =
        std::min<std::size_t>(jobs.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u)) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    try {
        for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread to be had (memory short): this thread does the rest.
    }
    work();
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < jobs.size(); ++i) Add(*jobs[i].first, jobs[i].second, out[i]);
    return true;
}

// Takes the raster (null: the source's own picture) and keeps its texture, or an empty view.
void TextureCache::Add(const SpriteSource& src, int step, SDL_Surface* raster, Sprites::node_type place) {
    SDL_Surface* surface = raster ? raster : src.Surface();
    TextureView view;
    if (surface) {
        view.texture = Upload(_renderer, surface, view.opaque);
        if (!view.opaque && surface->format->BytesPerPixel == 4 && surface->format->Amask == 0xff000000u)
            view.solid = SolidRect(surface);
        view.id = ++g_textureIds;
        view.width = surface->w;
        view.height = surface->h;
        if (!view.texture) Log::Error("Cannot make a texture of '" + src.path + "': " + SDL_GetError());
    } else {
        Log::Error("Cannot rasterise '" + src.path + "': " + IMG_GetError());
    }
    if (raster) SDL_FreeSurface(raster);
    ++_made;
    const Key key{&src, step};
    if (place && !_sprites.contains(key)) {
        place.mapped() = view;
        _sprites.insert(std::move(place));
    } else {
        _sprites[key] = view;
    }
}

TTF_Font* TextureCache::Font(int pixelSize, bool bold) {
    if (!_ttf) return nullptr;
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    const std::string path = FindFontFile(bold);
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!font && !_warnedFont) {
        _warnedFont = true;
        Log::Warning("No font for text (install fonts-dejavu-core or set FROG_FONT): " + path);
    }
    _fonts.emplace(key, font);
    return font;
}

TextureView TextureCache::Text(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align) {
    if (text.empty() || pixelSize <= 0) return {};
    // Looked up without copying the text.
    const std::tuple<std::string_view, int, bool, int, int> seek{text, pixelSize, bold, wrapWidth, align};
    if (auto it = _texts.find(seek); it != _texts.end()) {
        it->second.lastUsed = _frame;
        return it->second.view;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return {};
    TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                               : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(0, wrapWidth)));
    TextEntry e;
    if (s) {
        e.view.texture = Upload(_renderer, s, e.view.opaque);
        e.view.id = ++g_textureIds;
        e.view.width = s->w;
        e.view.height = s->h;
        SDL_FreeSurface(s);
    }
    e.lastUsed = _frame;
    ++_made;
    _texts.emplace(std::make_tuple(text, pixelSize, bold, wrapWidth, align), e);
    return e.view;
}

void TextureCache::EndFrame() {
    ++_frame;
    if (_rasters)
        if (const std::string problem = _rasters->TakeProblem(); !problem.empty()) Log::Info(problem);
    // Pictures rasterised early: one texture a frame, so that no frame takes them all at once.
    for (auto it = _early.begin(); it != _early.end(); ++it)
        if (it->second.raster.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            Add(*it->first.first, it->first.second, it->second.raster.get(), std::move(it->second.place));
            _early.erase(it);
            break;
        }
    // Those wanted soon start once the first frame is out, on threads of their own, a few at a time.
    if (_frame > 1 && std::thread::hardware_concurrency() > 1)
        while (!_wanted.empty() && _early.size() < MaxEarly) {
            const Key key = _wanted.back();
            _wanted.pop_back();
            if (_sprites.contains(key) || _early.contains(key)) continue;
            if (!StartEarly(key)) break;  // no thread to be had: it is rasterised when it comes into view
        }
    _wanted.clear();
    if (_frame % 60 != 0) return;
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (_frame - it->second.lastUsed > TextKeepFrames) {
            SDL_DestroyTexture(it->second.view.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
