#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Registry.h"

struct SDL_Surface;

namespace engine {

struct LoadContext;

// A picture file of assets/ (SVG or PNG), loaded once and shared.
struct SpriteSource {
    std::string path;      // as asked for: "sprites/frog_idle.svg"
    std::string fullPath;  // the file read
    bool isSvg = false;
    int width = 0;  // natural size in pixels (SVG: its width / height attributes)
    int height = 0;
    std::string svgText;                     // kept to rasterise at the size drawn
    mutable SDL_Surface* surface = nullptr;  // the picture at its natural size (PNG; SVG without a pixel size)
    mutable bool decodeLater = false;        // a PNG whose size its header gave: decoded when first drawn
    mutable std::string decodeProblem;       // why that decode failed, once tried
    // The picture at its natural size, a PNG decoded now if not yet (a run that draws nothing never
    // decodes one); null when there is none or it cannot be decoded. On the drawing thread.
    SDL_Surface* Surface() const;
    ~SpriteSource();
};

class SpriteLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A handle to a loaded picture; empty means "no sprite". Cheap to copy; equal when it names the same file.
class Sprite {
public:
    Sprite() = default;
    // Loads (or finds in the cache) a file under the asset root. Throws SpriteLoadError.
    static Sprite Load(const std::string& assetPath);

    explicit operator bool() const { return static_cast<bool>(_source); }
    bool operator==(const Sprite& o) const { return _source == o._source; }

    const std::string& Path() const;
    // Natural size in pixels.
    int Width() const { return _source ? _source->width : 0; }
    int Height() const { return _source ? _source->height : 0; }
    // World sprites are drawn at this many pixels per world unit.
    static constexpr float PixelsPerUnit = 100.0f;

    const SpriteSource* Source() const { return _source.get(); }

private:
    std::shared_ptr<const SpriteSource> _source;
};

template <>
struct FieldCodec<Sprite> {
    // An asset path ("sprites/frog_idle.svg") or null.
    static void Read(Sprite& out, const nlohmann::json& j, LoadContext& ctx);
};
// A loaded picture is kept for the run, so its handle can be copied to a later build.
template <>
struct FieldIsValue<Sprite> : std::true_type {};

}  // namespace engine
