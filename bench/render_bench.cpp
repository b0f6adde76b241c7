// Rendering against bare SDL (the floor): the same textures, rasterised at the size they are drawn,
// and the same calls (the scene and the floor are in RenderBenchScene.h; a test checks that both
// draw the same picture):
//   render.frame.sdl    one frame of the bench scene at 1080 x 1920, headless software renderer
//   render.window.sdl   the same scene in a 1080 x 1920 window on the accelerated renderer, vsync off
//                       (needs a display: xvfb-run -a -s "-screen 0 1280x2048x24")
// Our renderer draws every call of every frame here (it would otherwise copy this scene, which stands
// still, from its kept texture); that copy is measured as an informative line. The software window
// backend is measured too, as an informative line.
// Ends with "ratio NAME VALUE" lines (our median / the floor's median, lower is better).
//
//   build/render_bench                                   # headless only without DISPLAY
//   xvfb-run -a -s "-screen 0 1280x2048x24" build/render_bench
// g++ 12 warns falsely about std::string copies inlined at -O3 (GCC bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "RenderBenchScene.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <SDL.h>

#include "engine/platform/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace {

using namespace renderbench;

BenchScene& GetOurs() {
    static BenchScene ours;
    return ours;
}

// ---- headless frame ----

struct Headless {
    std::unique_ptr<engine::Renderer> renderer;
    Floor floor;
    Headless() {
        renderer = engine::Renderer::CreateHeadless(1080, 1920);
        renderer->SetKeepStillPart(false);  // the same calls as the floor
        renderer->DrawFrame();              // fills the texture cache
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
        renderer->SetKeepStillPart(false);  // the same calls as the floor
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
// The frame that stood still: copied from the kept texture.
void BM_WindowKept(benchmark::State& state, engine::RenderBackend b) {
    auto& w = GetWindowed(b);
    w.renderer->SetKeepStillPart(true);
    for (auto _ : state) {
        w.PumpEvents();
        w.renderer->DrawFrame();
        w.renderer->Present();
    }
    w.renderer->SetKeepStillPart(false);
}
void BM_WindowFloor(benchmark::State& state, engine::RenderBackend b) {
    auto& w = GetWindowed(b);
    for (auto _ : state) {
        w.PumpEvents();
        w.floor.Frame();
        SDL_RenderPresent(w.floor.r);
    }
}

}  // namespace

int main(int argc, char** argv) {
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
        benchmark::RegisterBenchmark("render.window.kept", BM_WindowKept, engine::RenderBackend::Accelerated)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3)
            ->Repetitions(reps);
    } else {
        std::fprintf(stderr,
                     "render_bench: no DISPLAY, so render.window.sdl is skipped "
                     "(run under xvfb-run -a)\n");
    }

    bench::MedianReporter reporter;
    bench::RunInterleaved(argc, argv, reporter);

    std::printf("\n");
    reporter.PrintRatio("render.frame.sdl", "render.frame.ours", "render.frame.floor");
    reporter.PrintRatio("render.window.sdl", "render.window.ours", "render.window.floor");
    if (auto a = reporter.medians.find("render.window.software.ours"),
        b = reporter.medians.find("render.window.software.floor");
        a != reporter.medians.end() && b != reporter.medians.end())
        std::printf("# software window backend: ours %.2f ms, floor %.2f ms, %.3fx\n", a->second, b->second,
                    a->second / b->second);
    if (auto a = reporter.medians.find("render.window.ours"), b = reporter.medians.find("render.window.software.ours");
        a != reporter.medians.end() && b != reporter.medians.end())
        std::printf("# our window frame at %d x %d: accelerated %.2f ms, software %.2f ms\n", WindowW, WindowH,
                    a->second, b->second);
    if (auto a = reporter.medians.find("render.window.kept"), b = reporter.medians.find("render.window.ours");
        a != reporter.medians.end() && b != reporter.medians.end())
        std::printf(
            "# the same window frame standing still (copied from the kept texture): %.2f ms, %.3fx a full one\n",
            a->second, a->second / b->second);
    WindowedSets().clear();
    return 0;
}
