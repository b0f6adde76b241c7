// Rendering against bare SDL (the floor): the same textures, rasterised at the size they are drawn,
// and the same calls:
//   render.frame.sdl    one frame of the bench scene at 1080 x 1920, headless software renderer
//   render.window.sdl   the same scene in a 1080 x 1920 window on the accelerated renderer, vsync off
//                       (needs a display: xvfb-run -a -s "-screen 0 1280x2048x24")
//   startup.window.sdl  process start to the first presented frame in a window, against startup_floor,
//                       which opens the same accelerated renderer
// The software window backend is measured too, as an informative line.
// Ends with "ratio NAME VALUE" lines (our median / the floor's median, lower is better).
//
//   build/render_bench                                   # headless only without DISPLAY
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/render_bench
//   build/render_bench --pictures /tmp/bench_             # both frames as PNG, and how far apart they are
// g++ 12 warns falsely about std::string copies inlined at -O3 (GCC bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneData.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

extern char** environ;

namespace {

// ---- the bench scene: 100 sprites, 1 line, 1 burst, 10 UI images, 3 texts ----

struct SpriteSpec {
    std::string file;
    float x, y, rotation, alpha;
};
struct ImageSpec {
    std::string file;
    float x, y;
};
struct TextSpec {
    std::string text;
    float x, y, size;
    bool bold;
};

const float OrthoSize = 9.6f;
const std::vector<engine::Vector3> LinePoints{{-3, -5, 0}, {2, 0, 0}, {0, 6, 0}};
const float LineWidth = 0.12f;
const engine::Color LineColor{1, 1, 1, 0.8f};
const int BurstCount = 40;
const float BurstSize = 0.5f;

std::vector<SpriteSpec> Sprites() {
    const char* files[] = {"frog_idle", "vevevod_body", "platform_middle",   "crosshair", "poof",
                           "smoke",     "explosion",    "platform_left_cap", "frog_jump", "spark"};
    std::vector<SpriteSpec> out;
    for (int i = 0; i < 100; ++i)
        out.push_back({std::string("sprites/") + files[i % 10] + ".svg", -4.5f + static_cast<float>(i % 10),
                       -8.0f + 1.7f * static_cast<float>(i / 10), i % 2 ? 30.0f : 0.0f, 0.8f});
    return out;
}
std::vector<ImageSpec> Images() {
    const char* files[] = {"play_button", "new_game_button", "win", "fail", "title"};
    std::vector<ImageSpec> out;
    for (int i = 0; i < 10; ++i)
        out.push_back({std::string("sprites/") + files[i % 5] + ".svg", -300.0f + 600.0f * static_cast<float>(i % 2),
                       -700.0f + 150.0f * static_cast<float>(i)});
    return out;
}
std::vector<TextSpec> Texts() {
    return {{"LEVEL 1,234", 0, 800, 90, true}, {"TAP TO JUMP", 0, -800, 60, false}, {"12,345", 300, 700, 70, true}};
}

// Our engine: the scene as components, drawn by engine::Renderer. One engine is alive at a time, so
// every renderer below draws this one scene.
struct Ours {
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
            img->Color.a = 0.9f;
            o.Attach(std::move(img), false);
        }
        for (const TextSpec& ts : Texts()) {
            auto& o = s.CreateObject("T" + std::to_string(n++), &ui);
            o.GetTransform().SetLocalPosition({ts.x, ts.y, 0});
            auto rt = std::make_unique<engine::RectTransform>();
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

    Ours() {
        engine.RegisterScene("bench", Build);
        engine.LoadSceneNow("bench");
        engine.ActiveScene().Find("Burst")->GetComponent<engine::ParticleEffect>()->Simulate(0.3f);
    }
    const engine::ParticleEffect& Burst() {
        return *engine.ActiveScene().Find("Burst")->GetComponent<engine::ParticleEffect>();
    }
};
Ours& GetOurs() {
    static Ours ours;
    return ours;
}

// Bare SDL: the same textures drawn with the same calls, from positions worked out once.
struct Floor {
    SDL_Renderer* r = nullptr;
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;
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
    std::map<std::string, SDL_Texture*> cache;
    std::vector<SDL_Texture*> owned;
    TTF_Font* fonts[2][256] = {};

    // The picture rasterised at w x h pixels (an SVG at the size it is drawn), or at its own size.
    SDL_Texture* Tex(const std::string& file, int w = 0, int h = 0) {
        const std::string key = file + "@" + std::to_string(w) + "x" + std::to_string(h);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        SDL_Surface* loaded = nullptr;
        if (w > 0 && h > 0) {
            SDL_RWops* rw = SDL_RWFromFile(engine::AssetPath(file).c_str(), "rb");
            loaded = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
            if (rw) SDL_RWclose(rw);
        }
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

    void Setup(int w, int h, const engine::ParticleEffect& burst) {
        const engine::PixelRect v = engine::Screen::GameViewFor(w, h);
        view = {v.x, v.y, v.w, v.h};
        clip = {static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.w), static_cast<int>(v.h)};
        const float ppu = v.h / (2.0f * OrthoSize);
        auto toPx = [&](float x, float y) { return SDL_FPoint{v.x + v.w / 2 + x * ppu, v.y + v.h / 2 - y * ppu}; };
        for (const SpriteSpec& sp : Sprites()) {
            const auto [tw, th] = NaturalSize(sp.file);
            const float dw = static_cast<float>(tw) * ppu / 100.0f, dh = static_cast<float>(th) * ppu / 100.0f;
            SDL_Texture* t = Tex(sp.file, static_cast<int>(std::lround(dw)), static_cast<int>(std::lround(dh)));
            const SDL_FPoint c = toPx(sp.x, sp.y);
            sprites.push_back({t,
                               {c.x - dw / 2, c.y - dh / 2, dw, dh},
                               -sp.rotation,
                               static_cast<Uint8>(std::lround(sp.alpha * 255))});
        }
        // The line as a band with mitred joins.
        std::vector<SDL_FPoint> pts;
        for (auto& p : LinePoints) pts.push_back(toPx(p.x, p.y));
        const float half = LineWidth * ppu / 2;
        const SDL_Color lc{255, 255, 255, 204};
        for (std::size_t i = 0; i < pts.size(); ++i) {
            auto norm = [](float x, float y) {
                const float l = std::hypot(x, y);
                return SDL_FPoint{x / l, y / l};
            };
            const SDL_FPoint in = i > 0 ? norm(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y)
                                        : norm(pts[1].x - pts[0].x, pts[1].y - pts[0].y);
            const SDL_FPoint out = i + 1 < pts.size() ? norm(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y) : in;
            SDL_FPoint m = norm(-(in.y + out.y), in.x + out.x);
            const float c = std::max(0.5f, m.x * -in.y + m.y * in.x);
            lineVerts.push_back({{pts[i].x + m.x * half / c, pts[i].y + m.y * half / c}, lc, {0, 0}});
            lineVerts.push_back({{pts[i].x - m.x * half / c, pts[i].y - m.y * half / c}, lc, {0, 0}});
        }
        for (int i = 0; i + 1 < static_cast<int>(pts.size()); ++i)
            lineIdx.insert(lineIdx.end(), {2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 1, 2 * i + 3, 2 * i + 2});
        // The burst: one textured quad per particle.
        const float size = BurstSize * ppu;
        fxTex = Tex("sprites/poof.svg", static_cast<int>(std::lround(size)), static_cast<int>(std::lround(size)));
        for (const auto& p : burst.Particles()) {
            const SDL_FPoint c = toPx(p.position.x, p.position.y);
            const int b = static_cast<int>(fxVerts.size());
            const SDL_Color col{255, 255, 255, 255};
            fxVerts.push_back({{c.x - size / 2, c.y - size / 2}, col, {0, 0}});
            fxVerts.push_back({{c.x + size / 2, c.y - size / 2}, col, {1, 0}});
            fxVerts.push_back({{c.x + size / 2, c.y + size / 2}, col, {1, 1}});
            fxVerts.push_back({{c.x - size / 2, c.y + size / 2}, col, {0, 1}});
            fxIdx.insert(fxIdx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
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
            const float tw = static_cast<float>(s->w), th = static_cast<float>(s->h);
            SDL_FreeSurface(s);
            texts.push_back(
                {t,
                 {std::round(v.x + (ts.x + 540) * k - tw / 2), std::round(v.y + (960 - ts.y) * k - th / 2), tw, th},
                 0,
                 255});
        }
    }

    void Frame() {
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderSetClipRect(r, &clip);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 48, 77, 120, 255);
        SDL_RenderFillRectF(r, &view);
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
        SDL_RenderFlush(r);
    }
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

// ---- headless frame ----

struct Headless {
    std::unique_ptr<engine::Renderer> renderer;
    Floor floor;
    Headless() {
        renderer = engine::Renderer::CreateHeadless(1080, 1920);
        renderer->DrawFrame();  // fills the texture cache
        floor.target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
        floor.r = SDL_CreateSoftwareRenderer(floor.target);
        floor.Setup(1080, 1920, GetOurs().Burst());
        floor.Frame();
    }
};
Headless& GetHeadless() {
    GetOurs();
    static Headless h;
    return h;
}

void BM_FrameOurs(benchmark::State& state) {
    auto& h = GetHeadless();
    for (auto _ : state) h.renderer->DrawFrame();
}
void BM_FrameFloor(benchmark::State& state) {
    auto& h = GetHeadless();
    for (auto _ : state) h.floor.Frame();
}

// ---- window frame ----

// A phone's resolution.
constexpr int WindowW = 1080;
constexpr int WindowH = 1920;

struct Windowed {
    engine::Window window;
    std::unique_ptr<engine::Renderer> renderer;
    Floor floor;
    explicit Windowed(engine::RenderBackend backend) {
        window.Open({.width = WindowW, .height = WindowH, .pauseWhenInactive = false, .title = "ours"});
        renderer = engine::Renderer::CreateWindowed(window, {.backend = backend, .vsync = false});
        renderer->DrawFrame();
        floor.window =
            SDL_CreateWindow("floor", 0, 0, WindowW, WindowH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        floor.r = SDL_CreateRenderer(
            floor.window, -1,
            backend == engine::RenderBackend::Software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
        int w, h;
        SDL_GetRendererOutputSize(floor.r, &w, &h);
        floor.Setup(w, h, GetOurs().Burst());
        floor.Frame();
    }
    void PumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
};
std::map<int, std::unique_ptr<Windowed>>& WindowedSets() {
    static std::map<int, std::unique_ptr<Windowed>> sets;
    return sets;
}
Windowed& GetWindowed(engine::RenderBackend b) {
    GetOurs();
    auto& w = WindowedSets()[static_cast<int>(b)];
    if (!w) w = std::make_unique<Windowed>(b);
    return *w;
}

void BM_WindowOurs(benchmark::State& state, engine::RenderBackend b) {
    auto& w = GetWindowed(b);
    for (auto _ : state) {
        w.PumpEvents();
        w.renderer->DrawFrame();
        w.renderer->Present();
    }
}
void BM_WindowFloor(benchmark::State& state, engine::RenderBackend b) {
    auto& w = GetWindowed(b);
    for (auto _ : state) {
        w.PumpEvents();
        w.floor.Frame();
        SDL_RenderPresent(w.floor.r);
    }
}

// ---- startup ----

std::string SelfDir() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}

long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Seconds from spawning the program to its "presented <ns>" line; negative on failure.
double StartupSeconds(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const long long start = MonotonicNs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long presented = 0;
    if (std::sscanf(out.c_str(), "presented %lld", &presented) != 1) return -1;
    return static_cast<double>(presented - start) / 1e9;
}

void BM_Startup(benchmark::State& state, std::vector<std::string> argv) {
    for (auto _ : state) {
        const double s = StartupSeconds(argv);
        if (s < 0) {
            state.SkipWithError("the program did not present a frame");
            break;
        }
        state.SetIterationTime(s);
    }
}

// Our side of startup: the engine, the scene, the window and the renderer, up to one presented frame.
int StartupChild() {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::Engine engine;
    const std::string game = engine::AssetPath("scenes/game.json");
    bool loaded = false;
    if (std::filesystem::exists(game)) {
        try {
            engine::RegisterSceneFile(engine, game);
            engine.LoadSceneNow("game");
            loaded = true;
        } catch (const std::exception&) {
        }
    }
    if (!loaded) {
        engine.RegisterScene("bench", Ours::Build);
        engine.LoadSceneNow("bench");
    }
    engine::Window window;
    window.Open({.width = 540, .height = 960, .pauseWhenInactive = false});
    auto renderer = engine::Renderer::CreateWindowed(window, {.vsync = false});
    engine.AddService(renderer.get());
    window.Step(engine);  // one frame: drawn and presented
    std::printf("presented %lld\n", MonotonicNs());
    std::fflush(stdout);
    std::_Exit(0);
}

}  // namespace

// Writes our frame and the floor's as PNG files and says how many pixels differ (they should not).
int Pictures(const std::string& prefix) {
    auto& h = GetHeadless();
    h.renderer->Screenshot(prefix + "ours.png");
    h.floor.Frame();
    IMG_SavePNG(h.floor.target, (prefix + "floor.png").c_str());
    const engine::PixelBuffer ours = h.renderer->ReadPixels();
    SDL_Surface* f = SDL_ConvertSurfaceFormat(h.floor.target, SDL_PIXELFORMAT_RGBA32, 0);
    long differ = 0;
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x) {
            const auto* p = static_cast<const std::uint8_t*>(f->pixels) + y * f->pitch + x * 4;
            const engine::Rgba8 o = ours.At(x, y);
            const bool d = std::abs(o.r - p[0]) > 2 || std::abs(o.g - p[1]) > 2 || std::abs(o.b - p[2]) > 2;
            differ += d;
            auto* q = static_cast<std::uint8_t*>(f->pixels) + y * f->pitch + x * 4;
            q[0] = d ? 255 : q[0] / 4;
            q[1] = q[1] / 4;
            q[2] = q[2] / 4;
        }
    IMG_SavePNG(f, (prefix + "diff.png").c_str());
    SDL_FreeSurface(f);
    std::printf("ours and the floor: %ld of %d pixels differ by more than 2 levels\n", differ,
                ours.width * ours.height);

    // The window's accelerated renderer against the software picture of the same size.
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        auto headless = engine::Renderer::CreateHeadless(540, 960);
        const engine::PixelBuffer soft = headless->ReadPixels();
        engine::Window window;
        window.Open({.width = 540, .height = 960, .pauseWhenInactive = false});
        for (auto backend : {engine::RenderBackend::Software, engine::RenderBackend::Accelerated}) {
            auto w = engine::Renderer::CreateWindowed(window, {.backend = backend, .vsync = false});
            const engine::PixelBuffer px = w->ReadPixels();
            long far = 0, any = 0;
            for (std::size_t i = 0; i + 3 < px.rgba.size() && px.rgba.size() == soft.rgba.size(); i += 4) {
                int m = 0;
                for (int c = 0; c < 3; ++c) m = std::max(m, std::abs(px.rgba[i + c] - soft.rgba[i + c]));
                any += m > 0;
                far += m > 8;
            }
            std::printf("%s window vs headless at 540 x 960: %ld pixels differ, %ld by more than 8 levels\n",
                        backend == engine::RenderBackend::Software ? "software" : "accelerated", any, far);
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--startup-child") == 0) return StartupChild();
    if (argc > 2 && std::strcmp(argv[1], "--pictures") == 0) return Pictures(argv[2]);

    const char* display = std::getenv("DISPLAY");
    const bool window = display && *display;
    if (window) setenv("SDL_VIDEODRIVER", "x11", 1);  // the test environment says dummy
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);

    const int reps = 9;
    benchmark::RegisterBenchmark("render.frame.ours", BM_FrameOurs)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.3)
        ->Repetitions(reps);
    benchmark::RegisterBenchmark("render.frame.floor", BM_FrameFloor)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.3)
        ->Repetitions(reps);
    if (window) {
        for (auto [name, b] : {std::pair{"render.window", engine::RenderBackend::Accelerated},
                               std::pair{"render.window.software", engine::RenderBackend::Software}}) {
            std::string ours = name, floor = name;
            ours.append(".ours");
            floor.append(".floor");
            benchmark::RegisterBenchmark(ours.c_str(), BM_WindowOurs, b)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.3)
                ->Repetitions(reps);
            benchmark::RegisterBenchmark(floor.c_str(), BM_WindowFloor, b)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.3)
                ->Repetitions(reps);
        }
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string floorExe = SelfDir() + "/startup_floor";
        benchmark::RegisterBenchmark("startup.window.ours", BM_Startup,
                                     std::vector<std::string>{self, "--startup-child"})
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(reps);
        benchmark::RegisterBenchmark("startup.window.floor", BM_Startup, std::vector<std::string>{floorExe})
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(reps);
    } else {
        std::fprintf(stderr,
                     "render_bench: no DISPLAY, so render.window.sdl and startup.window.sdl are skipped "
                     "(run under xvfb-run -a)\n");
    }

    bench::MedianReporter reporter;
    bench::RunInterleaved(argc, argv, reporter);

    std::printf("\n");
    reporter.PrintRatio("render.frame.sdl", "render.frame.ours", "render.frame.floor");
    reporter.PrintRatio("render.window.sdl", "render.window.ours", "render.window.floor");
    reporter.PrintRatio("startup.window.sdl", "startup.window.ours", "startup.window.floor");
    if (auto a = reporter.medians.find("render.window.software.ours"),
        b = reporter.medians.find("render.window.software.floor");
        a != reporter.medians.end() && b != reporter.medians.end())
        std::printf("# software window backend: ours %.2f ms, floor %.2f ms, %.3fx\n", a->second, b->second,
                    a->second / b->second);
    if (auto a = reporter.medians.find("render.window.ours"), b = reporter.medians.find("render.window.software.ours");
        a != reporter.medians.end() && b != reporter.medians.end())
        std::printf("# our window frame at %d x %d: accelerated %.2f ms, software %.2f ms\n", WindowW, WindowH,
                    a->second, b->second);
    WindowedSets().clear();
    return 0;
}
