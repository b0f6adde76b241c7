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

void DrawUi(PassContext& pass) {
    const PixelRect& view = pass.view;
    const float k = UiLayout::PixelsPerCanvasUnit(view);
    UiLayout::Build(g_elements);
    for (const UiElement& e : g_elements) {
        const float alpha = e.alpha * e.graphic->Color.a;
        if (alpha <= 0.0f) continue;
        const Vector2 topLeft = UiLayout::CanvasToPixel({e.min.x, e.min.y + e.size.y}, view);
        SDL_FRect box{topLeft.x, topLeft.y, e.size.x * k, e.size.y * k};
        if (auto* img = detail::CastComponent<const Image>(e.graphic)) {
            const SpriteSource* src = img->Sprite.Source();
            if (!src) {
                pass.draws.Fill(box, ToSdl(img->Color, e.alpha), SDL_BLENDMODE_BLEND);
                continue;
            }
            if (img->PreserveAspect && src->width > 0 && src->height > 0) {
                const float aspect = static_cast<float>(src->width) / static_cast<float>(src->height);
                const float w = std::min(box.w, box.h * aspect), h = w / aspect;
                box = {box.x + (box.w - w) / 2.0f, box.y + (box.h - h) / 2.0f, w, h};
            }
            if (box.w <= 0.0f || box.h <= 0.0f) continue;
            if (SDL_Color solid; pass.textures.SolidColor(*src, solid)) {
                // A one-colour picture (a full-screen tint): a blended fill, as the copy would look.
                const SDL_Color m = ToSdl(img->Color, e.alpha);
                auto mul = [](Uint8 a, Uint8 b) { return static_cast<Uint8>(a * b / 255); };
                pass.draws.Fill(box, {mul(solid.r, m.r), mul(solid.g, m.g), mul(solid.b, m.b), mul(solid.a, m.a)},
                                SDL_BLENDMODE_BLEND);
                continue;
            }
            const TextureView tex = pass.textures.Sprite(*src, box.w, box.h);
            if (!tex.texture) continue;
            pass.draws.Copy(tex, nullptr, box, 0.0, SDL_FLIP_NONE, ToSdl(img->Color, e.alpha));
        } else if (auto* txt = detail::CastComponent<const Text>(e.graphic)) {
            const int px = static_cast<int>(std::lround(txt->FontSize * k * std::fabs(e.scale.y)));
            const int col = static_cast<int>(txt->Alignment) % 3, row = static_cast<int>(txt->Alignment) / 3;
            const int wrap = box.w >= 1.0f ? static_cast<int>(box.w) : 0;
            const TextureView tex = pass.textures.Text(txt->Content, px, txt->Bold, wrap, col);
            if (!tex.texture) continue;
            const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
            const float x = col == 0 ? box.x : col == 1 ? box.x + (box.w - tw) / 2.0f : box.x + box.w - tw;
            const float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - th) / 2.0f : box.y + box.h - th;
            const SDL_FRect dst{std::round(x), std::round(y), tw, th};
            pass.draws.Copy(tex, nullptr, dst, 0.0, SDL_FLIP_NONE, ToSdl(txt->Color, e.alpha));
        }
    }
}

const bool g_uiPass = RenderPasses::Add(100, &DrawUi);

}  // namespace
}  // namespace engine
