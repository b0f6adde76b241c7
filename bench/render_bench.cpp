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
// copies only what can be seen of a window, so the one below would present cheaper. A window
// repetition's figure is its median frame; render.window.sdl is the median of those, ours over the
// floor's (the ratio of the repetitions' mean frames is printed as an informative line, and so is
// a second copy of the floor timed the same way, which shows how far this run's noise reaches).
// Mesa's rasteriser runs on 4 threads here (LP_NUM_THREADS, see main). Both sides
// run in one process and so share its heap settings (see KeepFreedHeapTop in the renderer).
// Ends with "ratio NAME VALUE" lines (lower is better), and the CPU time of a window frame on both
// sides: the main thread's, and the whole process's.
//
//   build/render_bench                                   # headless only without DISPLAY
//   xvfb-run -a -s "-screen 0 1280x2048x24" build/render_bench
// g++ 12 warns falsely about std::string copies inlined at -O3 (GCC bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "RenderBenchScene.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    Floor twin;  // a second floor: how far two copies of the same program differ in this run
    explicit Windowed(engine::RenderBackend backend) {
        window.Open({.width = WindowW, .height = WindowH, .pauseWhenInactive = false, .title = "ours"});
        renderer = engine::Renderer::CreateWindowed(window, {.backend = backend, .vsync = false});
        renderer->SetKeepStillPart(false);  // the same calls as the floor
        renderer->DrawFrame();
        SDL_SetWindowPosition(window.Handle(), 0, 0);
        Open(floor, "floor", backend);
        if (backend == engine::RenderBackend::Accelerated) Open(twin, "twin", backend);
    }
    static void Open(Floor& f, const char* title, engine::RenderBackend backend) {
        f.window = SDL_CreateWindow(title, 0, 0, WindowW, WindowH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        f.r = SDL_CreateRenderer(
            f.window, -1,
            backend == engine::RenderBackend::Software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
        int w, h;
        SDL_GetRendererOutputSize(f.r, &w, &h);
        f.Setup(w, h, GetOurs().Burst());
        f.Frame();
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
    void FloorFrame(Floor& f) {
        PumpEvents();
        f.Frame();
        SDL_RenderPresent(f.r);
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

// CPU time of the whole process so far (the rasteriser's threads too), in milliseconds.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
// Times a side's frames one by one: a repetition's figure is its median frame (frame_ms), so a
// moment the machine is busy elsewhere moves it less than the mean. Also counts the whole process's
// CPU time a frame.
template <class F>
void TimeFrames(benchmark::State& state, F frame) {
    static std::vector<double> frames;
    frames.clear();
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    const double start = ProcessCpuMs();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["process_ms"] = (ProcessCpuMs() - start) / static_cast<double>(state.iterations());
    if (frames.empty()) return;
    auto mid = frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2);
    std::nth_element(frames.begin(), mid, frames.end());
    state.counters["frame_ms"] = *mid;
}

void BM_WindowOurs(benchmark::State& state, engine::RenderBackend b) {
    auto& w = GetWindowed(b);
    w.OnTop(w.window.Handle(), [&] { w.OursFrame(); });
    TimeFrames(state, [&] { w.OursFrame(); });
}
// The frame that stood still: copied from the kept texture.
void BM_WindowKept(benchmark::State& state, engine::RenderBackend b) {
    auto& w = GetWindowed(b);
    w.renderer->SetKeepStillPart(true);
    w.OnTop(w.window.Handle(), [&] { w.OursFrame(); });
    TimeFrames(state, [&] { w.OursFrame(); });
    w.renderer->SetKeepStillPart(false);
}
void BM_WindowFloor(benchmark::State& state, engine::RenderBackend b) {
    auto& w = GetWindowed(b);
    w.OnTop(w.floor.window, [&] { w.FloorFrame(w.floor); });
    TimeFrames(state, [&] { w.FloorFrame(w.floor); });
}
void BM_WindowTwin(benchmark::State& state, engine::RenderBackend b) {
    auto& w = GetWindowed(b);
    w.OnTop(w.twin.window, [&] { w.FloorFrame(w.twin); });
    TimeFrames(state, [&] { w.FloorFrame(w.twin); });
}

}  // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    const bool window = display && *display;
    if (window) setenv("SDL_VIDEODRIVER", "x11", 1);  // the test environment says dummy
    // Mesa's CPU rasteriser starts a thread per core, and a frame waits for the last of them: on a
    // machine shared with other work, which context's threads the scheduler happens to put behind
    // another program decides a run, and two copies of the floor came out up to 1.28x apart. With a
    // few threads both sides do the same work and that lottery is gone (unless set otherwise).
    setenv("LP_NUM_THREADS", "4", 0);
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
        add("render.window.twin", BM_WindowTwin, engine::RenderBackend::Accelerated, 31);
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
    // A window benchmark's median over its repetitions of a figure counted per repetition.
    auto median = [&](const std::string& name, const char* counter) {
        auto it = reporter.counterMedians.find(name + "/" + counter);
        return it == reporter.counterMedians.end() ? -1.0 : it->second;
    };
    const double ours = median("render.window.ours", "frame_ms"), floor = median("render.window.floor", "frame_ms");
    if (ours > 0.0 && floor > 0.0) {
        std::printf("ratio render.window.sdl %.3f\n", ours / floor);
        std::printf("# median window frame: ours %.2f ms, floor %.2f ms\n", ours, floor);
        if (const double twin = median("render.window.twin", "frame_ms"); twin > 0.0)
            std::printf("# a second copy of the floor over the floor (this run's noise): %.3f\n", twin / floor);
        reporter.PrintRatio("render.window.sdl.mean", "render.window.ours", "render.window.floor", true);
    }
    if (auto a = reporter.cpuMedians.find("render.window.ours"), b = reporter.cpuMedians.find("render.window.floor");
        a != reporter.cpuMedians.end() && b != reporter.cpuMedians.end())
        std::printf("# main thread's CPU time of a window frame: ours %.3f ms, floor %.3f ms\n", a->second, b->second);
    if (const double a = median("render.window.ours", "process_ms"), b = median("render.window.floor", "process_ms");
        a > 0.0 && b > 0.0)
        std::printf("# whole process's CPU time of a window frame: ours %.2f ms, floor %.2f ms, %.3fx\n", a, b, a / b);
    if (const double a = median("render.window.software.ours", "frame_ms"),
        b = median("render.window.software.floor", "frame_ms");
        a > 0.0 && b > 0.0) {
        std::printf("# software window backend: ours %.2f ms, floor %.2f ms, %.3fx\n", a, b, a / b);
        if (ours > 0.0)
            std::printf("# our window frame at %d x %d: accelerated %.2f ms, software %.2f ms\n", WindowW, WindowH,
                        ours, a);
    }
    if (const double kept = median("render.window.kept", "frame_ms"); kept > 0.0 && ours > 0.0)
        std::printf(
            "# the same window frame standing still (copied from the kept texture): %.2f ms, %.3fx a full one\n", kept,
            kept / ours);
    WindowedSets().clear();
    return 0;
}
