#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameCache.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/LiveList.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RasterThreads.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TiledSprite.h"

namespace engine {

namespace {
// Software drawing target: SDL's fastest blending paths are for this layout (and X11 windows use it).
constexpr Uint32 TargetFormat = SDL_PIXELFORMAT_ARGB8888;

bool OffView(Vector2 centre, float halfW, float halfH, const PixelRect& v) {
    return centre.x + halfW < v.x || centre.y + halfH < v.y || centre.x - halfW > v.x + v.w ||
           centre.y - halfH > v.y + v.h;
}
bool OffView(Vector2 centre, float radius, const PixelRect& v) { return OffView(centre, radius, radius, v); }

struct WorldItem {
    int order;
    std::uint64_t sequence;
    int kind;  // 0 sprite, 1 line, 2 particles
    Component* item;
};

// A GL driver that rasterises on the CPU (Mesa's llvmpipe, as under Xvfb) allocates the frame's
// binned commands, megabytes at phone resolution, and frees them when the frame is out. glibc hands
// a freed heap top back to the system above a limit that starts at 128 KB and only rises after some
// large block happens to be freed, so in some runs every frame faulted all those pages in again
// (2 ms of the main thread at 1080 x 1920) and in others none did. A fixed limit keeps them.
void KeepFreedHeapTop() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// Kept between frames, so that a steady frame allocates nothing.
struct Renderer::Scratch {
    std::vector<Camera*> cameras;
    std::vector<WorldItem> items;
    std::vector<Vector2> points;
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
};

namespace {

class WorldPainter {
public:
    WorldPainter(DrawList& d, TextureCache& cache, const Camera& cam, const PixelRect& view, Renderer::Scratch& scratch,
                 bool gradients)
        : _d(d),
          _cache(cache),
          _cam(cam),
          _view(view),
          _cull(view),
          _ppu(cam.PixelsPerUnit(view)),
          _s(scratch),
          _gradients(gradients) {}

    // What is drawn at all: the view, or the whole output for what goes on into the bars.
    void SetCull(const PixelRect& area) { _cull = area; }

    void Sprite(const SpriteRenderer& s) {
        const SpriteSource* src = s.Sprite.Source();
        if (!src || s.Color.a <= 0.0f) return;
        const Transform& t = s.GetTransform();
        const Vector3 pos = t.Position();
        const Vector3 sc = t.LossyScale();
        const float rot = t.Rotation();
        const Vector2 local = s.LocalSize();
        const float w = local.x * std::fabs(sc.x) * _ppu, h = local.y * std::fabs(sc.y) * _ppu;
        if (w <= 0.0f || h <= 0.0f) return;
        const Vector2 centre = _cam.WorldToPixel(pos, _view);
        // The box around the turned picture, a pixel wider for the smoothed edge: a sprite wholly
        // outside it (a wide band below the view) is not drawn, and rasterised on the side while
        // it is within a view's height of coming in.
        const float turn = rot * static_cast<float>(M_PI) / 180.0f;
        const float cs = std::fabs(std::cos(turn)), sn = std::fabs(std::sin(turn));
        const float halfW = 0.5f * (w * cs + h * sn) + 1.0f, halfH = 0.5f * (w * sn + h * cs) + 1.0f;
        if (OffView(centre, halfW, halfH, _cull)) {
            if (!OffView(centre, halfW + _cull.h, halfH + _cull.h, _cull) && s.Mode == SpriteRenderer::DrawMode::Simple)
                _cache.Prefetch(*src, w, h);
            return;
        }
        int flip = SDL_FLIP_NONE;
        if (s.FlipX != (sc.x < 0.0f)) flip |= SDL_FLIP_HORIZONTAL;
        if (s.FlipY != (sc.y < 0.0f)) flip |= SDL_FLIP_VERTICAL;

        if (s.Mode == SpriteRenderer::DrawMode::Tiled) {
            DrawTiled(_d, _cache, _cam, _view, _cull, _ppu, s, *src, pos, sc, rot, local, flip);
            return;
        }
        const SDL_FRect dst{centre.x - w / 2.0f, centre.y - h / 2.0f, w, h};
        if (_gradients && rot == 0.0f)
            if (const auto* stops = _cache.VerticalGradient(*src)) {
                Gradient(*stops, src->height, dst, (flip & SDL_FLIP_VERTICAL) != 0, ToSdl(s.Color));
                return;
            }
        const TextureView tex = _cache.Sprite(*src, w, h);
        if (!tex.texture) return;
        _d.Copy(tex, nullptr, dst, -rot, static_cast<SDL_RendererFlip>(flip), ToSdl(s.Color));
    }

    void Line(const LineRenderer& l) {
        if (l.Color.a <= 0.0f || l.Width <= 0.0f) return;
        std::vector<Vector2>& pts = _s.points;
        pts.clear();
        const std::size_t last = l.Positions.size() - 1;
        for (std::size_t i = 0; i < l.Positions.size(); ++i) {
            const Vector3& local = l.Positions[i];
            Vector3 p = l.UseWorldSpace ? local : l.GetTransform().TransformPoint(local);
            const SceneObject* follows = i == 0 ? l.StartFollows.Get() : i == last ? l.EndFollows.Get() : nullptr;
            if (follows) p = {follows->GetTransform().Position().x, follows->GetTransform().Position().y, p.z};
            const Vector2 px = _cam.WorldToPixel(p, _view);
            if (pts.empty() || (px - pts.back()).SqrMagnitude() > 1e-4f) pts.push_back(px);
        }
        if (pts.size() < 2) return;
        // The outline is a wider band under the line, so a pale line reads on a pale sky too.
        if (l.OutlineWidth > 0.0f && l.OutlineColor.a > 0.0f)
            Band(pts, std::max(0.5f, (l.Width / 2.0f + l.OutlineWidth) * _ppu), ToSdl(l.OutlineColor));
        Band(pts, std::max(0.5f, l.Width * _ppu / 2.0f), ToSdl(l.Color));
    }

    // A band of even width through the points, mitred at its corners.
    void Band(const std::vector<Vector2>& pts, float half, SDL_Color col) {
        std::vector<SDL_Vertex>& verts = _s.verts;
        verts.clear();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Vector2 in = i > 0 ? (pts[i] - pts[i - 1]).Normalized() : (pts[1] - pts[0]).Normalized();
            const Vector2 out = i + 1 < pts.size() ? (pts[i + 1] - pts[i]).Normalized() : in;
            const Vector2 nIn{-in.y, in.x};
            Vector2 miter = Vector2{-(in.y + out.y), in.x + out.x}.Normalized();
            if (miter.SqrMagnitude() == 0.0f) miter = nIn;                            // a full turn back
            const float cosHalf = std::max(0.5f, miter.x * nIn.x + miter.y * nIn.y);  // at most twice the width
            const Vector2 off = miter * (half / cosHalf);
            verts.push_back({{pts[i].x + off.x, pts[i].y + off.y}, col, {0, 0}});
            verts.push_back({{pts[i].x - off.x, pts[i].y - off.y}, col, {0, 0}});
        }
        std::vector<int>& idx = _s.indices;
        idx.clear();
        for (int i = 0; i + 1 < static_cast<int>(pts.size()); ++i) {
            const int a = 2 * i;
            idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
        _d.Geometry(nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
    }

    void Particles(const ParticleEffect& e) {
        const auto& ps = e.Particles();
        if (ps.empty()) return;
        TextureView tex;
        if (const SpriteSource* src = e.Sprite.Source()) {
            const float px = std::max(e.StartSize, e.EndSize) * _ppu;
            tex = _cache.Sprite(*src, px, px);
        }
        std::vector<SDL_Vertex>& verts = _s.verts;
        std::vector<int>& idx = _s.indices;
        verts.clear();
        idx.clear();
        for (const auto& p : ps) {
            const Color c = e.ColorOf(p);
            const float size = e.SizeOf(p) * _ppu;
            if (c.a <= 0.0f || size <= 0.0f) continue;
            const Vector2 centre = _cam.WorldToPixel({p.position.x, p.position.y, p.z}, _view);
            if (OffView(centre, size, _cull)) continue;
            const SDL_Color col = ToSdl(c);
            const int base = static_cast<int>(verts.size());
            const Vector2 corners[4] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
            const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) {
                Vector2 q = corners[k] * size;
                if (p.rotation != 0.0f) q = Rotate(q, p.rotation);
                verts.push_back({{centre.x + q.x, centre.y - q.y}, col, uv[k]});
            }
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        if (!idx.empty())
            _d.Geometry(tex.texture ? &tex : nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(),
                        static_cast<int>(idx.size()));
    }

private:
    // A picture of coloured rows stretched over dst, as bands of triangles whose colours run from
    // row to row as a smoothed copy's do: the first and last half row are flat. Only the part
    // within the cull area is made.
    void Gradient(const std::vector<GradientStop>& stops, int rows, const SDL_FRect& dst, bool flipY, SDL_Color tint) {
        const float x0 = std::max(dst.x, _cull.x), x1 = std::min(dst.x + dst.w, _cull.x + _cull.w);
        const float y0 = std::max(dst.y, _cull.y), y1 = std::min(dst.y + dst.h, _cull.y + _cull.h);
        if (x1 <= x0 || y1 <= y0 || rows <= 0) return;
        const float perRow = dst.h / static_cast<float>(rows);
        const std::size_t n = stops.size();
        // The i-th stop from the top of the drawn picture.
        const auto stop = [&](std::size_t i) -> std::pair<float, SDL_Color> {
            const GradientStop& g = flipY ? stops[n - 1 - i] : stops[i];
            return {dst.y + (flipY ? static_cast<float>(rows) - g.row : g.row) * perRow, g.color};
        };
        const auto colourAt = [&](float y) {
            std::pair<float, SDL_Color> a = stop(0), b = a;
            for (std::size_t i = 1; i < n && b.first < y; ++i) {
                a = b;
                b = stop(i);
            }
            const float t = b.first > a.first ? std::clamp((y - a.first) / (b.first - a.first), 0.0f, 1.0f) : 0.0f;
            const auto mix = [&](Uint8 p, Uint8 q) { return static_cast<float>(p) + (static_cast<float>(q) - p) * t; };
            return std::array<float, 3>{mix(a.second.r, b.second.r), mix(a.second.g, b.second.g),
                                        mix(a.second.b, b.second.b)};
        };
        const auto tinted = [&](float c, Uint8 by) {
            return static_cast<Uint8>(std::lround(c * static_cast<float>(by) / 255.0f));
        };
        std::vector<SDL_Vertex>& verts = _s.verts;
        verts.clear();
        const auto row = [&](float y, const std::array<float, 3>& c) {
            const SDL_Color col{tinted(c[0], tint.r), tinted(c[1], tint.g), tinted(c[2], tint.b), tint.a};
            verts.push_back({{x0, y}, col, {0, 0}});
            verts.push_back({{x1, y}, col, {0, 0}});
        };
        row(y0, colourAt(y0));
        for (std::size_t i = 0; i < n; ++i)
            if (const auto [y, c] = stop(i); y > y0 && y < y1)
                row(y, {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)});
        row(y1, colourAt(y1));
        std::vector<int>& idx = _s.indices;
        idx.clear();
        for (int a = 0; a + 2 < static_cast<int>(verts.size()); a += 2)
            idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        const bool opaque = tint.a == 255;
        _d.Geometry(nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()),
                    opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, opaque);
    }

    DrawList& _d;
    TextureCache& _cache;
    const Camera& _cam;
    const PixelRect& _view;
    PixelRect _cull;
    float _ppu;
    Renderer::Scratch& _s;
    bool _gradients;
};
}  // namespace

Renderer::Renderer() : _scratch(std::make_unique<Scratch>()) {}

Renderer::~Renderer() {
    if (_window) SDL_DelEventWatch(&Renderer::WatchWindow, this);
    if (_owner) _owner->SetRepaint({});
    _frames.reset();
    _textures.reset();
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_target) SDL_FreeSurface(_target);
}

std::uint64_t Renderer::TexturesMade() const { return _textures ? _textures->TexturesMade() : 0; }

void Renderer::SetKeepStillPart(bool on) {
    _keepStill = on;
    if (_frames) _frames->SetEnabled(on);
}

std::size_t Renderer::CallsKept() const { return _frames ? _frames->KeptCalls() : 0; }

std::size_t Renderer::CallsInFrame() const { return _frames ? _frames->Calls() : 0; }

std::size_t Renderer::TexturesComing() const { return _textures ? _textures->TexturesComing() : 0; }
std::size_t Renderer::CallsHidden() const { return _frames ? _frames->HiddenCalls() : 0; }

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->_target = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, TargetFormat);
    if (!r->_target) throw std::runtime_error(std::string("Cannot make a picture to draw on: ") + SDL_GetError());
    r->_sdl = SDL_CreateSoftwareRenderer(r->_target);
    if (!r->_sdl) throw std::runtime_error(std::string("Cannot make the software renderer: ") + SDL_GetError());
    r->_textures = std::make_unique<TextureCache>(r->_sdl);
    r->_frames = std::make_unique<FrameCache>(r->_sdl);
    r->UpdateScreen();
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(Window& window, WindowRenderOptions options) {
    if (!window.Handle()) throw std::runtime_error("The window is not open");
    std::unique_ptr<Renderer> r(new Renderer());
    r->_window = window.Handle();
    r->_owner = &window;
    r->_drawEveryFrame = true;
    if (options.backend == RenderBackend::Accelerated) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
        r->_sdl = CreateRendererSizedThreads(r->_window, flags);
        if (r->_sdl) KeepFreedHeapTop();
        if (!r->_sdl) Log::Info(std::string("No accelerated renderer, drawing in software: ") + SDL_GetError());
    }
    if (!r->_sdl) {
        r->_software = true;
        // Our frames are already drawn: the window's plain framebuffer takes them, without SDL
        // starting OpenGL behind it (which costs more than a hundred milliseconds at start-up).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r->UpdateScreen();  // makes the drawing target at the window's pixel size
        if (!r->_sdl) throw std::runtime_error(std::string("Cannot draw into the window: ") + SDL_GetError());
    } else {
        r->_textures = std::make_unique<TextureCache>(r->_sdl);
        r->_frames = std::make_unique<FrameCache>(r->_sdl);
        r->_gradientGeometry = true;
        r->UpdateScreen();
    }
    Renderer* raw = r.get();
    window.SetRepaint([raw] { raw->Present(); });
    SDL_AddEventWatch(&Renderer::WatchWindow, raw);
    return r;
}

int Renderer::Width() const {
    if (_target) return _target->w;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    return w;
}

int Renderer::Height() const {
    if (_target) return _target->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    return h;
}

void Renderer::UpdateScreen() {
    if (!_window) {
        Screen::SetSize(_target->w, _target->h);
        return;
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    if (_software) {
        int pw = 0, ph = 0;
        SDL_GetWindowSizeInPixels(_window, &pw, &ph);
        if (!_target || _target->w != pw || _target->h != ph) {
            // A new size: a new picture, and the textures of the old renderer go with it.
            _frames.reset();
            _textures.reset();
            if (_sdl) SDL_DestroyRenderer(_sdl);
            if (_target) SDL_FreeSurface(_target);
            _target = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, pw), std::max(1, ph), 32, TargetFormat);
            _sdl = _target ? SDL_CreateSoftwareRenderer(_target) : nullptr;
            if (_target) SDL_SetSurfaceBlendMode(_target, SDL_BLENDMODE_NONE);
            if (_sdl) _textures = std::make_unique<TextureCache>(_sdl);
            if (_sdl) _frames = std::make_unique<FrameCache>(_sdl);
            if (_frames) _frames->SetEnabled(_keepStill);
            _drawn = false;
        }
        Screen::SetSize(ww, wh, _target ? _target->w : ww, _target ? _target->h : wh);
        return;
    }
    Screen::SetSize(ww, wh, Width(), Height());
}

void Renderer::Render() {
    if (!_window) {
        if (_drawEveryFrame) DrawFrame();
        return;
    }
    if (!Record()) return;
    // A frame call for call like the one the window shows is neither drawn nor presented: the window
    // goes on showing it (unless it was uncovered or resized meanwhile).
    const bool exposed = _exposed.exchange(false);
    if (_onScreen && !exposed && _frames->SameAsLast()) {
        _frames->Reuse();
        _textures->EndFrame();
        ++_framesReused;
        return;
    }
    Play();
    Present();
    _onScreen = true;
}

void Renderer::DrawFrame() {
    // A scene loaded since the last picture is first drawn after its first-frame steps; until then
    // the last picture stands (a reload between frames would show its level text and controls as
    // the file has them).
    if (_drawn && Engine::HasCurrent() && Engine::Current().SceneStarting() &&
        Engine::Current().SceneLoadCount() != _drawnLoads)
        return;
    if (!Record()) return;
    Play();
    _onScreen = false;  // drawn, not presented
}

bool Renderer::Record() {
    UpdateScreen();
    if (!_sdl) return false;
    if (_targetsLost.exchange(false)) _frames->Forget();  // and so the frame is drawn and presented
    // Pictures not yet rasterised at their size are noted on the first pass, rasterised together on
    // several threads, and the frame is recorded again with them.
    _textures->SetStandIns(_window != nullptr);  // a window's frame does not wait for a sprite's new size
    _textures->SetDeferMisses(true);
    DrawPass(_frames->Begin());
    _textures->SetDeferMisses(false);
    if (_textures->ResolvePending()) DrawPass(_frames->Begin());
    return true;
}

void Renderer::Play() {
    _frames->Draw(Width(), Height());
    SDL_RenderSetClipRect(_sdl, nullptr);
    SDL_RenderFlush(_sdl);
    _textures->EndFrame();
    _drawn = true;
    if (Engine::HasCurrent()) _drawnLoads = Engine::Current().SceneLoadCount();
    ++_framesDrawn;
}

int Renderer::WatchWindow(void* self, SDL_Event* e) {
    auto* r = static_cast<Renderer*>(self);
    // The GPU dropped what target textures held (a phone's app sent to the background, a lost
    // device): the kept still part is gone with it.
    if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) {
        r->_targetsLost = true;
        return 0;
    }
    if (e->type != SDL_WINDOWEVENT || !r->_window || e->window.windowID != SDL_GetWindowID(r->_window)) return 0;
    switch (e->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: r->_exposed = true; break;
        default: break;
    }
    return 0;
}

void Renderer::DrawPass(DrawList& d) {
    const PixelRect view = GameView();
    std::vector<Camera*>& cameras = _scratch->cameras;
    cameras.clear();
    LiveList<Camera>::ForEach([&](Camera* cam) {
        if (!cam->Owner().DestroyPendingInHierarchy()) cameras.push_back(cam);
    });
    // Equal depths keep creation order (std::stable_sort would take a buffer each frame).
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        return a->Depth != b->Depth ? a->Depth < b->Depth : a->Sequence() < b->Sequence();
    });
    // The first camera's fill covers the whole output when it goes on into the bars or there are
    // none: then it is the clear, and the output is not filled twice.
    const Camera* first = cameras.empty() ? nullptr : cameras.front();
    const bool covers = view.x <= 0.0f && view.y <= 0.0f && view.x + view.w >= static_cast<float>(Width()) &&
                        view.y + view.h >= static_cast<float>(Height());
    const bool firstClears = first && first->Clear == Camera::ClearMode::SolidColor && (first->LetterboxMask || covers);
    const SDL_Color clear = firstClears ? ToSdl(first->BackgroundColor) : SDL_Color{0, 0, 0, 255};
    d.SetTargetSize(Width(), Height());
    _textures->SetTargetSize(Width(), Height());
    d.SetClip(nullptr);
    d.Clear({clear.r, clear.g, clear.b, 255});
    const SDL_Rect clip{static_cast<int>(view.x), static_cast<int>(view.y), static_cast<int>(view.w),
                        static_cast<int>(view.h)};
    d.SetClip(&clip);
    DrawWorld(d, view, firstClears);
    PassContext passes{d, *_textures, view};
    RenderPasses::DrawAll(passes);
}

void Renderer::DrawWorld(DrawList& d, const PixelRect& view, bool firstCleared) {
    const std::vector<Camera*>& cameras = _scratch->cameras;

    std::vector<WorldItem>& items = _scratch->items;
    items.clear();
    LiveList<SpriteRenderer>::ForEach([&](SpriteRenderer* s) {
        items.push_back({s->SortingOrder, s->Sequence(), 0, s});
    });
    LiveList<LineRenderer>::ForEach([&](LineRenderer* l) { items.push_back({l->SortingOrder, l->Sequence(), 1, l}); });
    LiveList<ParticleEffect>::ForEach([&](ParticleEffect* p) {
        if (!p->Particles().empty()) items.push_back({p->SortingOrder, p->Sequence(), 2, p});
    });
    std::erase_if(items, [](const WorldItem& i) { return i.item->Owner().DestroyPendingInHierarchy(); });
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });

    const PixelRect output{0.0f, 0.0f, static_cast<float>(Width()), static_cast<float>(Height())};
    const SDL_Rect viewClip{static_cast<int>(view.x), static_cast<int>(view.y), static_cast<int>(view.w),
                            static_cast<int>(view.h)};
    for (Camera* cam : cameras) {
        // A camera with letterbox layers fills the bars too: its backdrop goes on past the view's edges.
        const bool bars = cam->LetterboxMask != 0;
        if (cam->Clear == Camera::ClearMode::SolidColor && !(firstCleared && cam == cameras.front())) {
            const SDL_Color c = ToSdl(cam->BackgroundColor);
            const PixelRect& area = bars ? output : view;
            if (bars) d.SetClip(nullptr);
            d.Fill({area.x, area.y, area.w, area.h}, {c.r, c.g, c.b, 255}, SDL_BLENDMODE_NONE);
            if (bars) d.SetClip(&viewClip);
        }
        WorldPainter paint(d, *_textures, *cam, view, *_scratch, _gradientGeometry);
        bool wide = false;  // drawing into the bars now
        for (const WorldItem& i : items) {
            const int layer = i.item->Owner().Layer();
            if (!cam->Sees(layer)) continue;
            if (const bool want = (cam->LetterboxMask >> layer) & 1; want != wide) {
                wide = want;
                d.SetClip(wide ? nullptr : &viewClip);
                paint.SetCull(wide ? output : view);
            }
            switch (i.kind) {
                case 0: paint.Sprite(static_cast<const SpriteRenderer&>(*i.item)); break;
                case 1: paint.Line(static_cast<const LineRenderer&>(*i.item)); break;
                default: paint.Particles(static_cast<const ParticleEffect&>(*i.item)); break;
            }
        }
        if (wide) d.SetClip(&viewClip);
    }
}

void Renderer::Present() {
    if (!_window || !_sdl) return;
    if (_software) {
        SDL_Surface* ws = SDL_GetWindowSurface(_window);
        if (!ws) return;
        SDL_BlitSurface(_target, nullptr, ws, nullptr);
        SDL_UpdateWindowSurface(_window);
        return;
    }
    SDL_RenderPresent(_sdl);
}

PixelBuffer Renderer::ReadPixels() {
    if (!_drawn || (_window && !_software)) DrawFrame();
    PixelBuffer out;
    out.width = Width();
    out.height = Height();
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    if (_target) {
        SDL_LockSurface(_target);
        SDL_ConvertPixels(out.width, out.height, _target->format->format, _target->pixels, _target->pitch,
                          SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4);
        SDL_UnlockSurface(_target);
    } else {
        SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4);
    }
    return out;
}

namespace {

// An SDL stream that appends to a string, so the PNG is encoded in memory and written (and its
// failure seen) in one checked write.
SDL_RWops* StringSink(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 { return c->size(c); };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

bool Renderer::Screenshot(const std::string& path) {
    DrawFrame();
    PixelBuffer px = ReadPixels();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.rgba.data(), px.width, px.height, 32, px.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    std::string png;
    SDL_RWops* sink = s ? StringSink(png) : nullptr;
    std::string error;
    bool ok = sink && IMG_SavePNG_RW(s, sink, 1) == 0;
    if (!ok) error = SDL_GetError();
    if (ok) ok = WriteWholeFile(path, png, error);
    if (!ok) Log::Error("Cannot write the screenshot '" + path + "': " + error);
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
