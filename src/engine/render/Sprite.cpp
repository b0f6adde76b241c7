/*
 * Loads picture files into shared sources, one per asset path, and hands out handles to them. Load
 * looks in a process-wide cache first; on a miss it takes the natural size from an SVG's
 * attributes or a PNG's header, and decodes the picture at once only when neither gives it. A PNG
 * with a readable header is decoded by the first call of Surface instead. Sprite fields in JSON
 * come through the codec, which reports load errors to its context.
 */
#include "engine/render/Sprite.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/render/PictureCheck.h"

namespace engine {

namespace {
// Built on first use, so a load during static initialisation finds it ready. Nothing here erases
// an entry, so a source stays for the whole run.
std::map<std::string, std::shared_ptr<const SpriteSource>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const SpriteSource>, std::less<>> cache;
    return cache;
}

// The width and height attributes of the <svg> tag in pixels, so the picture need not be rasterised
// at its natural size only to learn that size. False when they are missing or in other units.
bool SvgSize(const std::string& text, int& w, int& h) {
    const auto open = text.find("<svg");
    if (open == std::string::npos) return false;
    const auto close = text.find('>', open);
    const std::string tag = text.substr(open, close == std::string::npos ? std::string::npos : close - open);
    auto attr = [&](const char* name, int& out) {
        // The leading space keeps "width" from being found inside a longer attribute name such as
        // stroke-width.
        const std::string key = std::string(" ") + name + "=\"";
        const auto at = tag.find(key);
        if (at == std::string::npos) return false;
        const auto start = at + key.size();
        const auto end = tag.find('"', start);
        if (end == std::string::npos) return false;
        std::string v = tag.substr(start, end - start);
        if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
        char* stop = nullptr;
        const double d = std::strtod(v.c_str(), &stop);
        // Text left after the number, such as the % of "100%", means the value is not in pixels.
        // "540.4px" passes and rounds to 540, while "0.3" rounds to 0 and is refused below.
        if (v.empty() || *stop != '\0' || d <= 0.0 || d > 1e5) return false;
        out = static_cast<int>(d + 0.5);
        return out > 0;
    };
    return attr("width", w) && attr("height", h);
}

// The width and height in a PNG file's header (its first chunk, IHDR, by the format's rules);
// false when the file does not start as a PNG does.
bool PngSize(const std::string& file, int& w, int& h) {
    // Eight bytes of signature, four of chunk length, four of chunk type, then four each for width
    // and height: 24 in all.
    unsigned char head[24] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(head, Signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    const auto big = [&](int at) {
        // Highest byte first: 00 00 02 1c gives 540.
        return static_cast<std::uint32_t>(head[at]) << 24 | static_cast<std::uint32_t>(head[at + 1]) << 16 |
               static_cast<std::uint32_t>(head[at + 2]) << 8 | head[at + 3];
    };
    const std::uint32_t width = big(16), height = big(20);
    if (width == 0 || height == 0 || width > 1u << 16 || height > 1u << 16) return false;
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

// Only s is lowered, so tail must be given in lower case: ".svg" then matches "A.SVG" too.
bool EndsWith(const std::string& s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}
}  // namespace

SpriteSource::~SpriteSource() {
    if (surface) SDL_FreeSurface(surface);
}

SDL_Surface* SpriteSource::Surface() const {
    if (decodeLater) {
        // Cleared before the attempt, so a failed decode is not repeated: later calls return null
        // at once.
        decodeLater = false;
        surface = IMG_Load(fullPath.c_str());
        // A picture of another size than its header said is none: the layout was made for that size.
        if (surface && (surface->w != width || surface->h != height)) {
            SDL_FreeSurface(surface);
            surface = nullptr;
            SDL_SetError("the picture is not of the size its header gives");
        }
        if (!surface) decodeProblem = IMG_GetError();
    }
    return surface;
}

Sprite Sprite::Load(const std::string& assetPath) {
    auto& cache = Cache();
    // A hit shares the source, which is what makes two handles to one path compare equal.
    if (auto it = cache.find(assetPath); it != cache.end()) {
        Sprite s;
        s._source = it->second;
        return s;
    }
    auto src = std::make_shared<SpriteSource>();
    src->path = assetPath;
    src->fullPath = AssetPath(assetPath);
    src->isSvg = EndsWith(assetPath, ".svg");
    if (src->isSvg) {
        std::ifstream in(src->fullPath, std::ios::binary);
        if (!in) throw SpriteLoadError("Cannot read sprite '" + src->fullPath + "'");
        std::ostringstream text;
        text << in.rdbuf();
        src->svgText = text.str();
        // A false may leave the width already set; the surface made here replaces both sizes
        // further down.
        if (!SvgSize(src->svgText, src->width, src->height)) {
            SDL_RWops* rw = SDL_RWFromConstMem(src->svgText.data(), static_cast<int>(src->svgText.size()));
            src->surface = rw ? IMG_LoadSVG_RW(rw) : nullptr;
            if (rw) SDL_RWclose(rw);
            if (!src->surface)
                throw SpriteLoadError("Cannot load sprite '" + src->fullPath + "': " + std::string(IMG_GetError()));
        }
    } else if (EndsWith(assetPath, ".png") && PngSize(src->fullPath, src->width, src->height)) {
        // The size is known, so the pixels can wait. Damage past the header then shows up in
        // Surface, not as a SpriteLoadError.
        src->decodeLater = true;
    } else {
        src->surface = IMG_Load(src->fullPath.c_str());
        if (!src->surface)
            throw SpriteLoadError("Cannot load sprite '" + src->fullPath + "': " + std::string(IMG_GetError()));
    }
    if (src->surface) {
        src->width = src->surface->w;
        src->height = src->surface->h;
    }
    // Reached only after success: a path that threw is not remembered, and the next Load reads its
    // file again.
    cache.emplace(assetPath, src);
    Sprite s;
    s._source = std::move(src);
    return s;
}

const std::string& Sprite::Path() const {
    static const std::string none;
    return _source ? _source->path : none;
}

void FieldCodec<Sprite>::Read(Sprite& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = Sprite();
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a sprite path (\"sprites/name.svg\") or null");
    try {
        out = Sprite::Load(j.get<std::string>());
    } catch (const SpriteLoadError& e) {
        ctx.Fail(e.what());
    }
    // Looked at only when an engine is current and has the service; a null field has returned
    // before this.
    if (Engine::HasCurrent())
        if (auto* check = Engine::Current().FindService<PictureCheck>()) check->Look(ctx.Where(), *out.Source());
}

}  // namespace engine
