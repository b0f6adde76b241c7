// Allocations per steady frame of the game scene, counted by a replacement global allocator:
//   menu    the start menu on screen, nobody touching
//   sweep   the Vevevod sweeping the aim, nothing else happening
//   glide   the frog gliding along the aim after the tap
// Every frame is drawn by the headless renderer too. A frame is steady when no game event other
// than the sweep's own step is raised in it or in the frame before (a jump, a landing, a platform
// made, a level done, a panel or level 1's lesson shown are not steady), it rasterises no picture at a
// new size (the texture cache's misses) nor starts one on a thread ahead of its coming into view, and
// it lies at least a second after a scene load. Prints "ratio alloc.frame N" with N the most
// allocations counted in one steady frame (an absolute count, not a ratio: the goal is 0), and
// informative lines for the rest: the scene load,
// the frames that make a platform. The bot that plays is not counted: it stands in for the player.
//
//   build-bench/alloc_bench                  # the table and the ratio line
//   FROG_ALLOC_TRAP=1 gdb -ex 'break AllocatedInSteadyFrame' -ex run build-bench/alloc_bench
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/Bot.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"
#include "engine/ui/UiInput.h"
#include "game/core/GameEvents.h"

namespace {
std::atomic<long> g_allocations{0};
bool g_trap = false;
bool g_steady = false;
bool g_paused = false;          // the bot's own allocations are the player's, not the game's
const bool* g_event = nullptr;  // set once the frame is known not to be steady
}  // namespace

// A breakpoint here stops at each allocation of a steady frame (FROG_ALLOC_TRAP=1).
extern "C" __attribute__((noinline)) void AllocatedInSteadyFrame() { asm volatile(""); }

namespace {
void* Count(std::size_t n) {
    if (!g_paused) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_trap && g_steady && !g_paused && !(g_event && *g_event)) AllocatedInSteadyFrame();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* CountAligned(std::size_t n, std::align_val_t a) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_trap && g_steady && !(g_event && *g_event)) AllocatedInSteadyFrame();
    const std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Count(n); }
void* operator new[](std::size_t n) { return Count(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Count(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Count(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return CountAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return CountAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

enum Phase { Menu, Sweep, Glide, PhaseCount };
const char* PhaseNames[] = {"menu", "sweep", "glide"};

struct Tally {
    long frames = 0;
    long allocations = 0;
    long most = 0;
    void Add(long n) {
        ++frames;
        allocations += n;
        most = std::max(most, n);
    }
};

// What happened in the frame, from the events the game raises.
struct Watch {
    bool event = false;      // anything but a sweep step
    bool created = false;    // a platform was made
    bool gliding = false;    // between a jump and its landing (or fall)
    bool sweeping = false;   // an aim is live
    bool levelDone = false;  // the level is won: its effects and panel follow until the next load
    engine::Listener<engine::Vector2> jump{FrogMoverEvents::OnJump, [this](auto&) {
                                               event = gliding = true;
                                               sweeping = false;
                                           }};
    engine::Listener<engine::Vector2, engine::SceneObject*, bool> land{FrogLandDetectorEvents::OnLand,
                                                                       [this](auto&, auto&, auto&) {
        event = true;
        gliding = false;
                                                                       }};
    engine::Listener<engine::Vector2> fall{FrogMoverEvents::OnFall, [this](auto&) {
                                               event = true;
                                               gliding = false;
                                           }};
    engine::Listener<> fail{FrogMoverEvents::OnFail, [this] {
                                event = true;
                                gliding = false;
                            }};
    engine::Listener<> bounce{FrogMoverEvents::OnBounce, [this] { event = true; }};
    // The first touch of a platform: the camera's jolt, the smoke, the sound.
    engine::Listener<engine::Vector2, engine::SceneObject*, bool> contact{
        FrogLandDetectorEvents::OnContact, [this](auto&, auto&, auto&) { event = true; }};
    engine::Listener<AimedPath, engine::Vector2> reset{VevevodMoverEvents::OnReset,
                                                       [this](auto&, auto&) { event = sweeping = true; }};
    engine::Listener<AimedPath, float> target{VevevodMoverEvents::OnTarget, [this](auto&, auto&) {
                                                  event = true;
                                                  sweeping = false;
                                              }};
    engine::Listener<engine::SceneObject*> create{PlatformCreatorEvents::OnCreate,
                                                  [this](auto&) { event = created = true; }};
    engine::Listener<> complete{LevelTrackerEvents::OnLevelComplete, [this] {
                                    event = levelDone = true;
                                    sweeping = gliding = false;
                                }};
    engine::Listener<> runOver{RunOverTriggerEvents::OnRunOver, [this] {
                                   event = true;
                                   sweeping = gliding = false;
                               }};
    engine::Listener<> panel{GameOverUiEvents::OnShow, [this] {
                                 event = true;
                                 sweeping = gliding = false;
                             }};
    engine::Listener<> stop{PlatformStopTriggerEvents::OnStop, [this] { event = true; }};
    // Level 1's lesson stopping time shows its hand, and the tap that goes on hides it: a panel each.
    engine::Listener<> freeze{FreezeTutorialEvents::OnBeforeFreeze, [this] { event = true; }};
    engine::Listener<> unfreeze{FreezeTutorialEvents::OnTap, [this] { event = true; }};
};

struct Result {
    Tally steady[PhaseCount];
    long loadAllocations = 0;  // the first load of the game scene, with its first frame
    Tally creating;            // frames in which a platform was made
    Tally rasterising;         // other frames that rasterised a picture at a new size (or a new text)
    long frames = 0;
};

void RegisterGame(engine::Engine& engine) { engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json")); }

// The menu: the game scene loaded and left alone for a few seconds.
void RunMenu(Result& out) {
    engine::Engine engine(3);
    RegisterGame(engine);
    engine::TouchService touches(engine);
    auto renderer = engine::Renderer::CreateHeadless(540, 960);
    renderer->SetDrawEveryFrame(true);
    engine.AddService(renderer.get());
    const long before = g_allocations.load();
    engine.LoadSceneNow("game");
    engine.Frame(FrameSeconds);
    out.loadAllocations = g_allocations.load() - before;
    for (int i = 1; i < 60; ++i) engine.Frame(FrameSeconds);
    for (int i = 0; i < 240; ++i) {
        g_steady = true;
        const long a = g_allocations.load();
        engine.Frame(FrameSeconds);
        out.steady[Menu].Add(g_allocations.load() - a);
        g_steady = false;
    }
    engine.RemoveService(renderer.get());
}

// The bot, with what it allocates itself left out of the count: it stands in for the player.
struct UncountedBot : engine::EngineService {
    app::Bot bot{app::BotKind::Perfect, 3};
    void ProcessInput() override {
        g_paused = true;
        bot.ProcessInput();
        g_paused = false;
    }
};

// Play: the perfect bot over a few levels; each frame goes to the phase the game is in.
void RunPlay(Result& out, int levels) {
    engine::Engine engine(3);
    RegisterGame(engine);
    UncountedBot bot;
    engine.AddService(&bot);
    engine::TouchService touches(engine);
    touches.SetTouchFilter([](int id, engine::Vector2 p, engine::TouchPhase phase) {
        return engine::UiInput::TakeTouch(id, p, static_cast<engine::UiTouchPhase>(phase));
    });
    auto renderer = engine::Renderer::CreateHeadless(540, 960);
    renderer->SetDrawEveryFrame(true);
    engine.AddService(renderer.get());
    Watch w;
    g_event = &w.event;
    long completed = 0;
    engine::Listener<> done{LevelTrackerEvents::OnLevelComplete, [&] { ++completed; }};
    std::uint64_t loads = 0;
    long sinceLoad = 0;
    bool eventBefore = true;
    engine.LoadSceneNow("game");
    for (long frame = 0; frame < 200000 && completed < levels; ++frame) {
        if (engine.SceneLoadCount() != loads) {
            loads = engine.SceneLoadCount();
            sinceLoad = 0;
            w.levelDone = false;
        }
        const bool settled = ++sinceLoad > 60 && !eventBefore && !w.levelDone;
        const bool gliding = w.gliding, sweeping = w.sweeping;
        w.event = w.created = false;
        g_steady = settled && (gliding || sweeping);
        const long a = g_allocations.load();
        const std::uint64_t textures = renderer->TexturesMade();
        const std::size_t coming = renderer->TexturesComing();
        engine.Frame(FrameSeconds);
        const long n = g_allocations.load() - a;
        g_steady = false;
        ++out.frames;
        if (w.created) out.creating.Add(n);
        // A picture made at a new size, or one started on a thread ahead of coming into view.
        const bool rasterised = renderer->TexturesMade() != textures || renderer->TexturesComing() > coming;
        if (rasterised && !w.created) out.rasterising.Add(n);
        if (settled && !w.event && !rasterised && engine.SceneLoadCount() == loads) {
            if (gliding && w.gliding)
                out.steady[Glide].Add(n);
            else if (sweeping && w.sweeping)
                out.steady[Sweep].Add(n);
        }
        eventBefore = w.event;
    }
    g_event = nullptr;
    engine.RemoveService(renderer.get());
    engine.RemoveService(&bot);
}

Result& Measured() {
    static Result r = [] {
        Result out;
        engine::Log::SetEchoLevel(engine::LogLevel::Error);
        engine::Store::OpenInMemory();
        engine::Screen::SetSize(540, 960);
        RunMenu(out);
        RunPlay(out, 3);
        return out;
    }();
    return r;
}

// The counts are the result; the time of a steady play frame is given for scale.
void BM_Counted(benchmark::State& state) {
    const Result& r = Measured();
    for (auto _ : state) benchmark::DoNotOptimize(r.frames);
    for (int p = 0; p < PhaseCount; ++p) {
        const Tally& t = r.steady[p];
        state.counters[std::string(PhaseNames[p]) + "_frames"] = static_cast<double>(t.frames);
        state.counters[std::string(PhaseNames[p]) + "_max"] = static_cast<double>(t.most);
    }
}
BENCHMARK(BM_Counted)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    g_trap = std::getenv("FROG_ALLOC_TRAP") != nullptr;
    bench::MedianReporter reporter;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const Result& r = Measured();
    std::printf("\n# allocations per steady frame (most / mean over the frames)\n");
    long most = 0;
    bool all = true;
    for (int p = 0; p < PhaseCount; ++p) {
        const Tally& t = r.steady[p];
        std::printf("#   %-6s %6ld frames  most %ld  mean %.2f\n", PhaseNames[p], t.frames, t.most,
                    t.frames ? static_cast<double>(t.allocations) / static_cast<double>(t.frames) : 0.0);
        most = std::max(most, t.most);
        all &= t.frames > 0;
    }
    std::printf("# scene load and its first frame: %ld allocations\n", r.loadAllocations);
    std::printf(
        "# a frame that makes a platform: %ld frames, most %ld, mean %.1f\n", r.creating.frames, r.creating.most,
        r.creating.frames ? static_cast<double>(r.creating.allocations) / static_cast<double>(r.creating.frames) : 0.0);
    std::printf("# another frame that rasterises a picture at a new size: %ld frames, most %ld\n", r.rasterising.frames,
                r.rasterising.most);
    if (!all) {
        std::fprintf(stderr, "alloc_bench: a phase had no steady frame\n");
        return 1;
    }
    std::printf("ratio alloc.frame %ld\n", most);
    return 0;
}
