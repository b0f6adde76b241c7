// A measured window session: the game scene in a real window, paced as the game paces it (60 frames
// a second, vsync on), played by the perfect bot, with every frame's interval and the CPU time of the
// whole process (the GPU driver's threads included) per frame, for the menu, play and the game-over
// panel. Not a comparison, so scripts/bench does not run it. --hold keeps the bot's hands off the start
// menu and the game-over panel for that many seconds each time one shows, so that both are measured
// over more than a few frames. "work" is the part of a frame's interval that was not the loop's
// pacing sleep (waiting for the display's refresh when presenting is work here).
//
//   xvfb-run -a -s "-screen 0 1280x2048x24" build-bench/window_session [--size 1080x1920] [--seconds 30]
//       [--hold 5] [--software] [--no-vsync] [--trace frames.txt]
//
// --trace writes one line a frame: its phase, interval, work, CPU, draw calls, calls kept, whether it
// was shown again and the count of textures made so far.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/Bot.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/events/Event.h"
#include "engine/input/TouchService.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"
#include "engine/ui/UiInput.h"
#include "game/core/GameEvents.h"

namespace {

double Clock(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A frame that loads the scene and the half second after it (its pictures rasterised at their
// drawn sizes) count as loading, apart from the phase they fall in.
enum Phase { Menu, Play, Panel, Load, Phases };
const char* Names[] = {"menu", "play", "panel", "load"};
constexpr double Settle = 0.5;  // seconds of real time

struct Samples {
    std::vector<double> intervals;  // seconds between frame starts
    std::vector<double> work;       // seconds of each turn of the loop that were not the pacing's sleep
    double cpu = 0.0;               // process CPU seconds
    double wall = 0.0;
    std::uint64_t reused = 0;  // frames the window went on showing, neither drawn nor presented
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1080, height = 1920;
    double seconds = 30.0;
    double hold = 0.0;
    bool software = false, vsync = true;
    const char* tracePath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--hold") == 0 && i + 1 < argc)
            hold = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--software") == 0)
            software = true;
        else if (std::strcmp(argv[i], "--no-vsync") == 0)
            vsync = false;
        else if (std::strcmp(argv[i], "--trace") == 0 && i + 1 < argc)
            tracePath = argv[++i];
    }
    if (const char* d = std::getenv("DISPLAY"); d && *d) setenv("SDL_VIDEODRIVER", "x11", 1);
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    engine::Store::OpenInMemory();

    engine::Engine engine(3);
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    app::Bot bot(app::BotKind::Perfect, 3);
    engine.AddService(&bot);
    engine::TouchService touches(engine);
    touches.SetTouchFilter([](int id, engine::Vector2 p, engine::TouchPhase phase) {
        return engine::UiInput::TakeTouch(id, p, static_cast<engine::UiTouchPhase>(phase));
    });
    engine::Window window;
    window.Open({.width = width, .height = height, .pauseWhenInactive = false});
    auto renderer = engine::Renderer::CreateWindowed(
        window,
        {.backend = software ? engine::RenderBackend::Software : engine::RenderBackend::Accelerated, .vsync = vsync});
    engine.AddService(renderer.get());

    Phase phase = Menu;
    engine::Listener<> hidden{io::tavlo::startmenu::StartMenuEvents::OnHide, [&] { phase = Play; }};
    engine::Listener<> panel{GameOverUiEvents::OnShow, [&] { phase = Panel; }};
    std::uint64_t loads = 0;
    engine.LoadSceneNow("game");

    Samples s[Phases];
    const double start = Clock(CLOCK_MONOTONIC);
    double last = start, lastCpu = Clock(CLOCK_PROCESS_CPUTIME_ID);
    // The loop's own clock, with its sleep measured: what is left of a turn is the frame's work.
    double slept = 0.0;
    window.SetClock([] { return Clock(CLOCK_MONOTONIC); },
                    [&](double wait) {
        const double from = Clock(CLOCK_MONOTONIC);
        const timespec t{static_cast<time_t>(wait),
                         static_cast<long>((wait - static_cast<double>(static_cast<time_t>(wait))) * 1e9)};
        nanosleep(&t, nullptr);
        slept += Clock(CLOCK_MONOTONIC) - from;
    });
    std::FILE* trace = tracePath ? std::fopen(tracePath, "w") : nullptr;
    if (trace) std::fprintf(trace, "t phase interval_ms work_ms cpu_ms calls kept reused textures hidden\n");
    Phase seen = Phases;
    double heldSince = -1.0;  // the bot is off while a menu or a panel is held
    double loadedAt = start;
    loads = engine.SceneLoadCount();
    while (Clock(CLOCK_MONOTONIC) - start < seconds) {
        const Phase in = phase;
        const std::uint64_t reusedBefore = renderer->FramesReused();
        if (in != seen && (in == Menu || in == Panel) && hold > 0.0 && heldSince < 0.0) {
            engine.RemoveService(&bot);
            heldSince = Clock(CLOCK_MONOTONIC);
        }
        if (heldSince >= 0.0 && Clock(CLOCK_MONOTONIC) - heldSince >= hold) {
            engine.AddService(&bot);
            heldSince = -1.0;
        }
        seen = in;
        if (!window.Step(engine)) break;
        const double now = Clock(CLOCK_MONOTONIC), cpu = Clock(CLOCK_PROCESS_CPUTIME_ID);
        Phase counted = in;
        if (engine.SceneLoadCount() != loads) {
            loads = engine.SceneLoadCount();
            phase = Menu;
            loadedAt = now;
            counted = Load;
        } else if (now - loadedAt < Settle) {
            counted = Load;
        }
        s[counted].intervals.push_back(now - last);
        s[counted].work.push_back(now - last - slept);
        s[counted].reused += renderer->FramesReused() - reusedBefore;
        if (trace)
            std::fprintf(trace, "%.3f %s %.2f %.2f %.2f %zu %zu %d %llu %zu\n", now - start, Names[counted],
                         (now - last) * 1e3, (now - last - slept) * 1e3, (cpu - lastCpu) * 1e3,
                         renderer->CallsInFrame(), renderer->CallsKept(),
                         renderer->FramesReused() != reusedBefore ? 1 : 0,
                         static_cast<unsigned long long>(renderer->TexturesMade()), renderer->CallsHidden());
        slept = 0.0;
        s[counted].cpu += cpu - lastCpu;
        s[counted].wall += now - last;
        last = now;
        lastCpu = cpu;
    }
    if (trace) std::fclose(trace);
    engine.RemoveService(renderer.get());
    if (heldSince < 0.0) engine.RemoveService(&bot);

    std::printf("%s renderer, %d x %d window, %.0f s\n", renderer->IsAccelerated() ? "accelerated" : "software", width,
                height, seconds);
    for (int p = 0; p < Phases; ++p) {
        const Samples& x = s[p];
        if (x.intervals.size() < 2) continue;
        const double frames = static_cast<double>(x.intervals.size());
        std::printf(
            "  %-5s %5.0f frames  %5.1f frames/s  frame p50 %5.1f ms  p99 %5.1f ms  max %5.1f ms  work p50 %5.1f ms  "
            "p99 %5.1f ms  CPU %5.2f ms a frame  shown again %3.0f%%\n",
            Names[p], frames, frames / x.wall, Percentile(x.intervals, 0.5) * 1e3, Percentile(x.intervals, 0.99) * 1e3,
            Percentile(x.intervals, 1.0) * 1e3, Percentile(x.work, 0.5) * 1e3, Percentile(x.work, 0.99) * 1e3,
            x.cpu / frames * 1e3, 100.0 * static_cast<double>(x.reused) / frames);
    }
    return 0;
}
