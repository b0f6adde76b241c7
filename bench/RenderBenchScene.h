/*
 * Gives both sides of the comparison one description of the scene, so a change to a spec list or
 * constant reaches the engine scene and the bare SDL scene together. Constructing BenchScene loads
 * its scene and moves the burst on to a fixed moment. Floor::Setup then needs a renderer already
 * in r and that burst's particles, and turns everything into textures, pixel rectangles and
 * triangle lists. Floor::Frame only replays those lists, so loading and layout stay out of it.
 * Values Floor writes as bytes have to follow the engine side by hand.
 */
#pragma once
// The render bench's scene (100 sprites, a line, a burst, 10 UI images, 3 texts) built twice: as
// engine components (BenchScene) and as bare SDL calls on textures rasterised at the size they are
// drawn (Floor). The render benchmarks time both; a test checks that both draw the same picture,
// so that the floor stays an honest baseline.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace renderbench {

// Position is in world units with y up. Rotation is in degrees, passed unchanged to the engine and
// negated for SDL.
struct SpriteSpec {
    std::string file;
    float x, y, rotation, alpha;
};
// Position is the picture's centre in canvas units, measured from the middle of a 1080 x 1920
// canvas with y up.
struct ImageSpec {
    std::string file;
    float x, y;
};
struct TextSpec {
    std::string text;
    float x, y, size;
    bool bold;
};

// Half the view's height in world units, so the view is 19.2 units tall on both sides.
inline const float OrthoSize = 9.6f;
// Neighbouring points must differ and the line must not double back on itself, because Setup
// divides by the lengths of its direction vectors.
inline const std::vector<engine::Vector3> LinePoints{{-3, -5, 0}, {2, 0, 0}, {0, 6, 0}};
inline const float LineWidth = 0.12f;
inline const engine::Color LineColor{1, 1, 1, 0.8f};
inline const int BurstCount = 40;
inline const float BurstSize = 0.5f;

// A 10 x 10 grid in which the column also picks the file and the angle, so each picture keeps one
// rotation. For i = 37, column 7 and row 3 give platform_left_cap at (2.5, -2.9), turned by 30
// degrees.
inline std::vector<SpriteSpec> Sprites() {
    const char* files[] = {"frog_idle", "vevevod_body", "platform_middle",   "crosshair", "poof",
                           "smoke",     "explosion",    "platform_left_cap", "frog_jump", "spark"};
    std::vector<SpriteSpec> out;
    for (int i = 0; i < 100; ++i)
        out.push_back({std::string("sprites/") + files[i % 10] + ".svg", -4.5f + static_cast<float>(i % 10),
                       -8.0f + 1.7f * static_cast<float>(i / 10), i % 2 ? 30.0f : 0.0f, 0.8f});
    return out;
}
// Five files over two alternating columns, so each picture appears once on either side. For i = 7
// it is "win" at (300, 350).
inline std::vector<ImageSpec> Images() {
    const char* files[] = {"play_button", "new_game_button", "win", "fail", "title"};
    std::vector<ImageSpec> out;
    for (int i = 0; i < 10; ++i)
        out.push_back({std::string("sprites/") + files[i % 5] + ".svg", -300.0f + 600.0f * static_cast<float>(i % 2),
                       -700.0f + 150.0f * static_cast<float>(i)});
    return out;
}
inline std::vector<TextSpec> Texts() {
    return {{"LEVEL 1,234", 0, 800, 90, true}, {"TAP TO JUMP", 0, -800, 60, false}, {"12,345", 300, 700, 70, true}};
}

// Our engine: the scene as components, drawn by engine::Renderer. The engine is the current one
// while it lives, so every renderer made meanwhile draws this scene.
struct BenchScene {
    engine::Engine engine;

    static void Build(engine::Scene& s) {
        auto& cam = s.CreateObject("Camera");
        cam.GetTransform().SetLocalPosition({0, 0, -10});
        auto cc = std::make_unique<engine::Camera>();
        cc->OrthographicSize = OrthoSize;
        cam.Attach(std::move(cc), false);
        int n = 0;
        for (const SpriteSpec& sp : Sprites()) {
            auto& o = s.CreateObject("S" + std::to_string(n++));
            o.GetTransform().SetLocalPosition({sp.x, sp.y, 0});
            o.GetTransform().SetLocalRotation(sp.rotation);
            auto r = std::make_unique<engine::SpriteRenderer>();
            r->Sprite = engine::Sprite::Load(sp.file);
            r->Color.a = sp.alpha;
            o.Attach(std::move(r), false);
        }
        auto& line = s.CreateObject("Line");
        auto l = std::make_unique<engine::LineRenderer>();
        l->Positions = LinePoints;
        l->Width = LineWidth;
        l->Color = LineColor;
        l->SortingOrder = 5;
        line.Attach(std::move(l), false);
        auto& fx = s.CreateObject("Burst");
        auto p = std::make_unique<engine::ParticleEffect>();
        p->Sprite = engine::Sprite::Load("sprites/poof.svg");
        p->Count = BurstCount;
        // Equal sizes and no fading keep all particles alike, which lets Floor use one quad size
        // and full alpha. The long lifetime keeps them alive far beyond the 0.3 seconds simulated.
        p->StartSize = p->EndSize = BurstSize;
        p->Lifetime = 1000.0f;
        p->Fade = false;
        fx.Attach(std::move(p), false);
        auto& ui = s.CreateObject("UI");
        ui.Attach(std::make_unique<engine::Canvas>(), false);
        n = 0;
        for (const ImageSpec& is : Images()) {
            auto& o = s.CreateObject("I" + std::to_string(n++), &ui);
            o.GetTransform().SetLocalPosition({is.x, is.y, 0});
            auto img = std::make_unique<engine::Image>();
            img->Sprite = engine::Sprite::Load(is.file);
            // Floor::Setup writes this as the byte 230, which is 0.9 * 255 rounded; change both
            // together.
            img->Color.a = 0.9f;
            o.Attach(std::move(img), false);
        }
        for (const TextSpec& ts : Texts()) {
            // The counter runs on from the ten images, so the texts are named T10 to T12.
            auto& o = s.CreateObject("T" + std::to_string(n++), &ui);
            o.GetTransform().SetLocalPosition({ts.x, ts.y, 0});
            auto rt = std::make_unique<engine::RectTransform>();
            // The width of 900 is also the wrap width Floor gives to SDL_ttf, scaled to pixels.
            rt->Size = {900, 150};
            o.Attach(std::move(rt), false);
            auto t = std::make_unique<engine::Text>();
            t->Content = ts.text;
            t->FontSize = ts.size;
            t->Bold = ts.bold;
            t->RaycastTarget = false;
            o.Attach(std::move(t), false);
        }
    }

    // The scene must be loaded before Burst can be found. Simulating a fixed time spreads the
    // particles out before Floor copies their positions.
    BenchScene() {
        engine.RegisterScene("bench", Build);
        engine.LoadSceneNow("bench");
        engine.ActiveScene().Find("Burst")->GetComponent<engine::ParticleEffect>()->Simulate(0.3f);
    }
    // The reference belongs to the loaded scene. Setup copies positions from it, so particles
    // simulated further afterwards no longer match the floor's picture.
    const engine::ParticleEffect& Burst() {
        return *engine.ActiveScene().Find("Burst")->GetComponent<engine::ParticleEffect>();
    }
};

// Bare SDL: the same textures drawn with the same calls, from positions worked out once.
struct Floor {
    // The caller fills in r before Setup. The destructor releases the renderer, window and target
    // surface, whichever are set.
    SDL_Renderer* r = nullptr;
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;
    // One textured rectangle in output pixels, with the angle in SDL's clockwise degrees. The
    // texture is borrowed from owned.
    struct Draw {
        SDL_Texture* tex;
        SDL_FRect dst;
        double angle;
        Uint8 a;
    };
    std::vector<Draw> sprites, images, texts;
    std::vector<SDL_Vertex> lineVerts, fxVerts;
    std::vector<int> lineIdx, fxIdx;
    SDL_Texture* fxTex = nullptr;
    SDL_Rect clip{};
    SDL_FRect view{};
    bool covers = false;  // the view fills the whole output
    std::map<std::string, SDL_Texture*> cache;
    // The one list textures are destroyed from: it holds those in cache and also the text
    // textures, which are never cached.
    std::vector<SDL_Texture*> owned;
    // Indexed by bold and then by pixel size, so a rounded text size must stay below 256.
    TTF_Font* fonts[2][256] = {};

    // The picture rasterised at w x h pixels (an SVG at the size it is drawn), or at its own size.
    SDL_Texture* Tex(const std::string& file, int w = 0, int h = 0) {
        // The size is part of the key, so one file can have several textures, such as "@50x50"
        // beside "@0x0" for the natural size.
        const std::string key = file + "@" + std::to_string(w) + "x" + std::to_string(h);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        SDL_Surface* loaded = nullptr;
        if (w > 0 && h > 0) {
            SDL_RWops* rw = SDL_RWFromFile(engine::AssetPath(file).c_str(), "rb");
            loaded = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
            if (rw) SDL_RWclose(rw);
        }
        // Reached when no size was asked for and also when the sized SVG load failed; the picture
        // then has its own size and is stretched when drawn.
        if (!loaded) loaded = IMG_Load(engine::AssetPath(file).c_str());
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_FreeSurface(s);
        owned.push_back(t);
        return cache[key] = t;
    }
    // Natural size of a picture in pixels.
    std::pair<int, int> NaturalSize(const std::string& file) {
        int tw = 0, th = 0;
        SDL_QueryTexture(Tex(file), nullptr, nullptr, &tw, &th);
        return {tw, th};
    }

    // Call once per Floor, since the lists are appended to and never cleared.
    void Setup(int w, int h, const engine::ParticleEffect& burst) {
        const engine::PixelRect v = engine::Screen::GameViewFor(w, h);
        view = {v.x, v.y, v.w, v.h};
        clip = {static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.w), static_cast<int>(v.h)};
        covers = v.x <= 0.0f && v.y <= 0.0f && v.x + v.w >= static_cast<float>(w) && v.y + v.h >= static_cast<float>(h);
        // Pixels per world unit: a view 960 pixels high gives 960 / 19.2 = 50.
        const float ppu = v.h / (2.0f * OrthoSize);
        // World to pixels, with y flipped because SDL counts downwards. In a 540 x 960 view at the
        // origin, (-4.5, -8) becomes (45, 880).
        auto toPx = [&](float x, float y) { return SDL_FPoint{v.x + v.w / 2 + x * ppu, v.y + v.h / 2 - y * ppu}; };
        for (const SpriteSpec& sp : Sprites()) {
            const auto [tw, th] = NaturalSize(sp.file);
            // A picture has 100 natural pixels per world unit, so one 200 pixels wide is drawn 100
            // wide at 50 pixels per unit.
            const float dw = static_cast<float>(tw) * ppu / 100.0f, dh = static_cast<float>(th) * ppu / 100.0f;
            SDL_Texture* t = Tex(sp.file, static_cast<int>(std::lround(dw)), static_cast<int>(std::lround(dh)));
            const SDL_FPoint c = toPx(sp.x, sp.y);
            // The angle changes sign because the y axis is flipped. An alpha of 0.8 becomes 204.
            sprites.push_back({t,
                               {c.x - dw / 2, c.y - dh / 2, dw, dh},
                               -sp.rotation,
                               static_cast<Uint8>(std::lround(sp.alpha * 255))});
        }
        // The line as a band with mitred joins.
        std::vector<SDL_FPoint> pts;
        for (auto& p : LinePoints) pts.push_back(toPx(p.x, p.y));
        const float half = LineWidth * ppu / 2;
        // The 204 is LineColor's alpha of 0.8 as a byte.
        const SDL_Color lc{255, 255, 255, 204};
        for (std::size_t i = 0; i < pts.size(); ++i) {
            auto norm = [](float x, float y) {
                const float l = std::hypot(x, y);
                return SDL_FPoint{x / l, y / l};
            };
            // An end point has only one segment, which serves as both directions, so the band is
            // cut square there.
            const SDL_FPoint in = i > 0 ? norm(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y)
                                        : norm(pts[1].x - pts[0].x, pts[1].y - pts[0].y);
            const SDL_FPoint out = i + 1 < pts.size() ? norm(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y) : in;
            SDL_FPoint m = norm(-(in.y + out.y), in.x + out.x);
            // The cosine between the mitre and the segment's normal. Dividing by it keeps the
            // band's width through the bend: at 50 pixels per unit the half width is 3, and the
            // middle point's 0.85 stretches it to about 3.5. The lower bound of 0.5 limits a sharp
            // corner to twice the half width.
            const float c = std::max(0.5f, m.x * -in.y + m.y * in.x);
            lineVerts.push_back({{pts[i].x + m.x * half / c, pts[i].y + m.y * half / c}, lc, {0, 0}});
            lineVerts.push_back({{pts[i].x - m.x * half / c, pts[i].y - m.y * half / c}, lc, {0, 0}});
        }
        // Each point left two vertices, one on either side, so segment i spans vertices 2i to 2i +
        // 3 as two triangles.
        for (int i = 0; i + 1 < static_cast<int>(pts.size()); ++i)
            lineIdx.insert(lineIdx.end(), {2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 1, 2 * i + 3, 2 * i + 2});
        // The burst: one textured quad per particle.
        const float size = BurstSize * ppu;
        fxTex = Tex("sprites/poof.svg", static_cast<int>(std::lround(size)), static_cast<int>(std::lround(size)));
        for (const auto& p : burst.Particles()) {
            const SDL_FPoint c = toPx(p.position.x, p.position.y);
            // Index of this quad's first vertex: the third particle starts at 8 and adds 8, 9, 10
            // and 8, 10, 11.
            const int b = static_cast<int>(fxVerts.size());
            const SDL_Color col{255, 255, 255, 255};
            fxVerts.push_back({{c.x - size / 2, c.y - size / 2}, col, {0, 0}});
            fxVerts.push_back({{c.x + size / 2, c.y - size / 2}, col, {1, 0}});
            fxVerts.push_back({{c.x + size / 2, c.y + size / 2}, col, {1, 1}});
            fxVerts.push_back({{c.x - size / 2, c.y + size / 2}, col, {0, 1}});
            fxIdx.insert(fxIdx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        // Pixels per canvas unit, 0.5 for a view 540 wide. An image at (-300, -700) is then
        // centred on (120, 830) within the view.
        const float k = v.w / 1080.0f;
        for (const ImageSpec& is : Images()) {
            const auto [tw, th] = NaturalSize(is.file);
            const float dw = static_cast<float>(tw) * k, dh = static_cast<float>(th) * k;
            SDL_Texture* t = Tex(is.file, static_cast<int>(std::lround(dw)), static_cast<int>(std::lround(dh)));
            images.push_back({t, {v.x + (is.x + 540) * k - dw / 2, v.y + (960 - is.y) * k - dh / 2, dw, dh}, 0, 230});
        }
        if (!TTF_WasInit()) TTF_Init();
        for (const TextSpec& ts : Texts()) {
            const int px = static_cast<int>(std::lround(ts.size * k));
            TTF_Font*& f = fonts[ts.bold][px];
            if (!f) f = TTF_OpenFont(engine::FindFontFile(ts.bold).c_str(), px);
            TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
            SDL_Surface* rendered =
                TTF_RenderUTF8_Blended_Wrapped(f, ts.text.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(900 * k));
            SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rendered);
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            owned.push_back(t);
            // The size has to be read before the surface is freed. The position is rounded below
            // so that the text's pixels fall on whole output pixels.
            const float tw = static_cast<float>(s->w), th = static_cast<float>(s->h);
            SDL_FreeSurface(s);
            texts.push_back(
                {t,
                 {std::round(v.x + (ts.x + 540) * k - tw / 2), std::round(v.y + (960 - ts.y) * k - th / 2), tw, th},
                 0,
                 255});
        }
    }

    // Later lists cover earlier ones: sprites, line, burst, images, texts.
    void Frame() {
        SDL_RenderSetClipRect(r, nullptr);
        if (covers) {
            // The view is the whole output: its colour is the clear, and nothing is filled twice.
            SDL_SetRenderDrawColor(r, 48, 77, 120, 255);
            SDL_RenderClear(r);
            SDL_RenderSetClipRect(r, &clip);
        } else {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            SDL_RenderSetClipRect(r, &clip);
            // Without blending the fill simply replaces the black, which stays visible only
            // outside the view.
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, 48, 77, 120, 255);
            SDL_RenderFillRectF(r, &view);
        }
        // The untextured line takes its blending from this mode, and the branch above may have
        // left it at none; its alpha would then be ignored.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        for (const Draw& d : sprites) {
            SDL_SetTextureColorMod(d.tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(d.tex, d.a);
            if (d.angle == 0.0)
                SDL_RenderCopyF(r, d.tex, nullptr, &d.dst);
            else
                SDL_RenderCopyExF(r, d.tex, nullptr, &d.dst, d.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderGeometry(r, nullptr, lineVerts.data(), static_cast<int>(lineVerts.size()), lineIdx.data(),
                           static_cast<int>(lineIdx.size()));
        SDL_SetTextureColorMod(fxTex, 255, 255, 255);
        SDL_SetTextureAlphaMod(fxTex, 255);
        SDL_RenderGeometry(r, fxTex, fxVerts.data(), static_cast<int>(fxVerts.size()), fxIdx.data(),
                           static_cast<int>(fxIdx.size()));
        for (auto* list : {&images, &texts})
            for (const Draw& d : *list) {
                SDL_SetTextureColorMod(d.tex, 255, 255, 255);
                SDL_SetTextureAlphaMod(d.tex, d.a);
                SDL_RenderCopyF(r, d.tex, nullptr, &d.dst);
            }
        SDL_RenderSetClipRect(r, nullptr);
        // SDL may queue draw calls, so the flush makes the frame's work happen inside this call.
        SDL_RenderFlush(r);
    }
    // Textures go before the renderer that made them, and the renderer before the surface or
    // window it may draw to.
    ~Floor() {
        for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
        for (auto& byBold : fonts)
            for (TTF_Font* f : byBold)
                if (f) TTF_CloseFont(f);
        if (r) SDL_DestroyRenderer(r);
        if (target) SDL_FreeSurface(target);
        if (window) SDL_DestroyWindow(window);
    }
};

}  // namespace renderbench
