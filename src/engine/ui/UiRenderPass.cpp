// The UI canvases, drawn by the renderer over the world.
#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "engine/render/DrawList.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

// Kept between frames, so that a steady frame allocates nothing.
std::vector<UiElement> g_elements;
// How far a picture may be drawn beyond the raster made at its layout size: an entrance's
// overshoot stays on that raster.
constexpr float MaxUpscale = 1.2f;

void DrawUi(PassContext& pass) {
    const PixelRect& view = pass.view;
    const float k = UiLayout::PixelsPerCanvasUnit(view);
    UiLayout::Build(g_elements);
    // Each element is clipped to the box it was measured against: most of the UI to the game view,
    // a dim to the window, a bar at a tall phone's edge to the canvas's column down the safe area.
    const SDL_Rect viewClip{static_cast<int>(view.x), static_cast<int>(view.y), static_cast<int>(view.w),
                            static_cast<int>(view.h)};
    // The screen's safe area, in this picture's pixels (a picture may be drawn at another size).
    const PixelRect safe = Screen::SafeArea(), screenView = Screen::GameView();
    const float r = screenView.h > 0.0f ? view.h / screenView.h : 1.0f;
    const SDL_Rect safeClip{viewClip.x, static_cast<int>(std::lround(view.y + (safe.y - screenView.y) * r)), viewClip.w,
                            static_cast<int>(std::lround(safe.h * r))};
    const SDL_Rect* clips[] = {&viewClip, nullptr, &safeClip};
    int area = 0;
    for (const UiElement& e : g_elements) {
        if (e.area != area) {
            area = e.area;
            pass.draws.SetClip(clips[std::clamp(area, 0, 2)]);
        }
        const float alpha = e.alpha * e.graphic->Color.a;
        const Vector2 topLeft = UiLayout::CanvasToPixel({e.min.x, e.min.y + e.size.y}, view);
        SDL_FRect box{topLeft.x, topLeft.y, e.size.x * k, e.size.y * k};
        if (e.area == 1) {
            // Out to whole pixels, so a dim over the window leaves no last row or column undimmed.
            const float x0 = std::floor(box.x), y0 = std::floor(box.y);
            box = {x0, y0, std::ceil(box.x + box.w) - x0, std::ceil(box.y + box.h) - y0};
        }
        if (auto* img = detail::CastComponent<const Image>(e.graphic)) {
            const SpriteSource* src = img->Sprite.Source();
            if (!src) {
                if (alpha > 0.0f) pass.draws.Fill(box, ToSdl(img->Color, e.alpha), SDL_BLENDMODE_BLEND);
                continue;
            }
            // Pictures are made at the size the layout gives them and scaled as they are drawn, so
            // one that pops in is not rasterised anew on every frame of its entrance; one drawn well
            // beyond that size (scaled up to stay so) is made at its drawn size, or it shows soft.
            float rasterW = e.unscaledSize.x * k, rasterH = e.unscaledSize.y * k;
            if (box.w > rasterW * MaxUpscale || box.h > rasterH * MaxUpscale) {
                rasterW = box.w;
                rasterH = box.h;
            }
            if (img->PreserveAspect && src->width > 0 && src->height > 0) {
                const float aspect = static_cast<float>(src->width) / static_cast<float>(src->height);
                const float w = std::min(box.w, box.h * aspect), h = w / aspect;
                box = {box.x + (box.w - w) / 2.0f, box.y + (box.h - h) / 2.0f, w, h};
                rasterW = std::min(rasterW, rasterH * aspect);
                rasterH = rasterW / aspect;
            }
            // A one-colour picture (a full-screen tint) is drawn as a fill, so it is never made: a
            // raster at screen size would be uploaded in one go, a stall in the frame it lands in.
            SDL_Color solid;
            const bool oneColour = pass.textures.SolidColor(*src, solid);
            if (alpha <= 0.0f) {
                // Hidden for now (a panel faded out): made ahead on a thread, so the frame it shows
                // in does not wait for its pictures.
                if (!oneColour && rasterW > 0.0f && rasterH > 0.0f) pass.textures.Prefetch(*src, rasterW, rasterH);
                continue;
            }
            if (box.w <= 0.0f || box.h <= 0.0f) continue;
            if (oneColour) {
                // A blended fill, as the copy would look.
                const SDL_Color m = ToSdl(img->Color, e.alpha);
                auto mul = [](Uint8 a, Uint8 b) { return static_cast<Uint8>(a * b / 255); };
                pass.draws.Fill(box, {mul(solid.r, m.r), mul(solid.g, m.g), mul(solid.b, m.b), mul(solid.a, m.a)},
                                SDL_BLENDMODE_BLEND);
                continue;
            }
            const TextureView tex = pass.textures.Sprite(*src, rasterW, rasterH);
            if (!tex.texture) continue;
            pass.draws.Copy(tex, nullptr, box, 0.0, SDL_FLIP_NONE, ToSdl(img->Color, e.alpha));
        } else if (auto* txt = detail::CastComponent<const Text>(e.graphic)) {
            const float sx = std::fabs(e.scale.x), sy = std::fabs(e.scale.y);
            if (alpha <= 0.0f || sx <= 0.0f || sy <= 0.0f) continue;
            const int px = static_cast<int>(std::lround(txt->FontSize * k));
            const int col = static_cast<int>(txt->Alignment) % 3, row = static_cast<int>(txt->Alignment) / 3;
            // Made at its unscaled size too, and scaled as drawn.
            const float wrapW = e.unscaledSize.x * k;
            const int wrap = wrapW >= 1.0f ? static_cast<int>(wrapW) : 0;
            const TextureView tex = pass.textures.Text(txt->Content, px, txt->Bold, wrap, col);
            if (!tex.texture) continue;
            const float tw = static_cast<float>(tex.width) * sx, th = static_cast<float>(tex.height) * sy;
            const float x = col == 0 ? box.x : col == 1 ? box.x + (box.w - tw) / 2.0f : box.x + box.w - tw;
            const float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - th) / 2.0f : box.y + box.h - th;
            // Unscaled text lands on whole pixels, so it is copied one texel to one pixel.
            const bool whole = sx == 1.0f && sy == 1.0f;
            const SDL_FRect dst{whole ? std::round(x) : x, whole ? std::round(y) : y, tw, th};
            pass.draws.Copy(tex, nullptr, dst, 0.0, SDL_FLIP_NONE, ToSdl(txt->Color, e.alpha));
        }
    }
    if (area != 0) pass.draws.SetClip(&viewClip);
}

const bool g_uiPass = RenderPasses::Add(100, &DrawUi);

}  // namespace
}  // namespace engine
