// Rendering against bare SDL (the floor): the same textures, rasterised at the size they are drawn,
// and the same calls (the scene and the floor are in RenderBenchScene.h; a test checks that both
// draw the same picture):
//   render.frame.sdl    one frame of the bench scene at 1080 x 1920, headless software renderer
//   render.window.sdl   the same scene in a 1080 x 1920 window on the accelerated renderer, vsync off
//                       (needs a display: xvfb-run -a -s "-screen 0 1280x2048x24")
// Our renderer draws every call of every frame here (it would otherwise copy this scene, which stands
// still, from its kept texture); that copy is measured as an informative line. The software window
// backend is measured too, as an informative line.
// Window frames are wall time, and the rasteriser's threads and the X server share the machine, so
// both sides run many short repetitions in random order, each as long in wall time as the other's,
// and each with its own window on top: the two windows lie in the same place, and the X server
// copies only what can be seen of a window, so the one below would present cheaper. Both sides
// run in one process and so share its heap settings (see KeepFreedHeapTop in the renderer).
// Ends with "ratio NAME VALUE" lines (our median / the floor's median, lower is better), and the
// main thread's CPU time of a window frame on both sides.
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
#include <functional>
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
        SDL_SetWindowPosition(window.Handle(), 0, 0);
        SDL_SetWindowPosition(floor.window, 0, 0);
    }
    // Puts one side's window over the other's and draws two frames there before the timing starts.
    void OnTop(SDL_Window* which, const std::function<void()>& frame) {
        SDL_RaiseWindow(which);
        for (int i = 0; i < 2; ++i) {
            PumpEvents();
            frame();
        }
    }
    void OursFrame() {
        PumpEvents();
        renderer->DrawFrame();
        renderer->Present();
    }
    void FloorFrame() {
        PumpEvents();
        floor.Frame();
        SDL_RenderPresent(floor.r);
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
    w.OnTop(w.window.Handle(), [&] { w.OursFrame(); });
    for (auto _ : state) w.OursFrame();
}
// The frame that stood still: copied from the kept texture.
void BM_WindowKept(benchmark::State& state, engine::RenderBackend b) {
    auto& w = GetWindowed(b);
    w.renderer->SetKeepStillPart(true);
    w.OnTop(w.window.Handle(), [&] { w.OursFrame(); });
    for (auto _ : state) w.OursFrame();
    w.renderer->SetKeepStillPart(false);
}
void BM_WindowFloor(benchmark::State& state, engine::RenderBackend b) {
    auto& w = GetWindowed(b);
    w.OnTop(w.floor.window, [&] { w.FloorFrame(); });
    for (auto _ : state) w.FloorFrame();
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
        // The compared pair: many short repetitions, so that a busy moment of the machine falls on
        // both sides alike; the informative lines fewer.
        auto add = [](const std::string& name, auto fn, engine::RenderBackend b, int repetitions) {
            benchmark::RegisterBenchmark(name.c_str(), fn, b)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(0.1)
                ->Repetitions(repetitions);
        };
        add("render.window.ours", BM_WindowOurs, engine::RenderBackend::Accelerated, 31);
        add("render.window.floor", BM_WindowFloor, engine::RenderBackend::Accelerated, 31);
        add("render.window.software.ours", BM_WindowOurs, engine::RenderBackend::Software, reps);
        add("render.window.software.floor", BM_WindowFloor, engine::RenderBackend::Software, reps);
        add("render.window.kept", BM_WindowKept, engine::RenderBackend::Accelerated, reps);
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
    if (auto a = reporter.cpuMedians.find("render.window.ours"), b = reporter.cpuMedians.find("render.window.floor");
        a != reporter.cpuMedians.end() && b != reporter.cpuMedians.end())
        std::printf("# main thread's CPU time of a window frame: ours %.3f ms, floor %.3f ms\n", a->second, b->second);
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
