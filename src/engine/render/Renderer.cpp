#include "engine/render/Renderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>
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
#include "engine/render/WorldPainter.h"

namespace engine {

namespace {
// Software drawing target: SDL's fastest blending paths are for this layout (and X11 windows use it).
constexpr Uint32 TargetFormat = SDL_PIXELFORMAT_ARGB8888;

// Measured with llvmpipe at 1080 x 1920 (CPU a frame over a cleared one): a full-screen copy 9.4 ms,
// coloured triangles 3.0 ms, a blended fill 4.6 ms.
constexpr double AcceleratedPlainShare = 1.0 / 3.0;

enum class WorldKind { Sprite, Line, Particles };

struct WorldItem {
    int order;
    std::uint64_t sequence;
    WorldKind kind;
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

}  // namespace

// Kept between frames, so that a steady frame allocates nothing.
struct Renderer::Scratch {
    std::vector<Camera*> cameras;
    std::vector<WorldItem> items;
    PaintScratch paint;
};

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

void Renderer::SetPlainColourShare(double share) {
    if (_frames) _frames->SetPlainShare(share);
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
    r->_rasters = std::move(options.rasters);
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
        r->_textures->SetRasterCache(r->_rasters);
        r->_frames = std::make_unique<FrameCache>(r->_sdl);
        r->_gradientGeometry = true;
        r->SetPlainColourShare(AcceleratedPlainShare);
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
            if (_textures) _textures->SetRasterCache(_rasters);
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
        items.push_back({s->SortingOrder, s->Sequence(), WorldKind::Sprite, s});
    });
    LiveList<LineRenderer>::ForEach([&](LineRenderer* l) {
        items.push_back({l->SortingOrder, l->Sequence(), WorldKind::Line, l});
    });
    LiveList<ParticleEffect>::ForEach([&](ParticleEffect* p) {
        if (!p->Particles().empty()) items.push_back({p->SortingOrder, p->Sequence(), WorldKind::Particles, p});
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
        WorldPainter paint(d, *_textures, *cam, view, _scratch->paint, _gradientGeometry);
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
                case WorldKind::Sprite: paint.Sprite(static_cast<const SpriteRenderer&>(*i.item)); break;
                case WorldKind::Line: paint.Line(static_cast<const LineRenderer&>(*i.item)); break;
                case WorldKind::Particles: paint.Particles(static_cast<const ParticleEffect&>(*i.item)); break;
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

}  // namespace engine
