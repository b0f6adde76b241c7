// The headless game loop of a bot run: the perfect bot plays the game scene for a few levels, as
// `frogclimb --headless --bot perfect` does (the settings in memory, so no file is written).
//   sim.step.physics  time of the whole fixed-step loop (every component's fixed step, the physics
//                     wrapper, the reports) over the time inside b2World::Step, in the same runs:
//                     1 would mean the game costs nothing beside Box2D
// and, for scale, game seconds played per wall second (runs without the step profile). Box2D runs as in
// the game, with its phase timers off (src/engine/physics/Box2DTimer.cpp).
//
//   build-bench/sim_bench
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/Bot.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/StepProfile.h"
#include "engine/events/Event.h"
#include "engine/input/TouchService.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/store/Store.h"
#include "engine/ui/UiInput.h"
#include "game/core/GameEvents.h"

namespace {

constexpr int Levels = 10;

// One run of the bot from a fresh start; returns the game seconds it played.
double PlayLevels(std::uint64_t seed) {
    engine::Store::OpenInMemory();
    engine::Screen::SetSize(540, 960);
    engine::Engine engine(seed);
    engine.SetDrawnFrames(false);  // as the headless game without a picture
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    app::Bot bot(app::BotKind::Perfect, seed);
    engine.AddService(&bot);
    engine::TouchService touches(engine);
    touches.SetTouchFilter([](int id, engine::Vector2 p, engine::TouchPhase phase) {
        return engine::UiInput::TakeTouch(id, p, static_cast<engine::UiTouchPhase>(phase));
    });
    int completed = 0;
    engine::Listener<> done{LevelTrackerEvents::OnLevelComplete, [&] { ++completed; }};
    engine.LoadSceneNow("game");
    for (long frame = 0; frame < 200000 && completed < Levels; ++frame) engine.Frame(1.0 / 60.0);
    engine.RemoveService(&bot);
    return engine::Time::GameTime();
}

std::vector<double> g_ratios;
double g_gameSeconds = 0.0;  // played by one run (the same in every run: same seed)

void BM_BotProfiled(benchmark::State& state) {
    for (auto _ : state) {
        engine::StepProfile::Reset();
        engine::StepProfile::on = true;
        PlayLevels(3);
        engine::StepProfile::on = false;
        if (engine::StepProfile::box2dSeconds > 0.0)
            g_ratios.push_back(engine::StepProfile::fixedSeconds / engine::StepProfile::box2dSeconds);
        state.counters["fixed_ms"] = engine::StepProfile::fixedSeconds * 1e3;
        state.counters["box2d_ms"] = engine::StepProfile::box2dSeconds * 1e3;
    }
}

void BM_BotRun(benchmark::State& state) {
    for (auto _ : state) g_gameSeconds = PlayLevels(3);
}

BENCHMARK(BM_BotProfiled)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BotRun)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    bench::MedianReporter reporter;
    bench::RunInterleaved(argc, argv, reporter);
    if (g_ratios.empty()) return 1;
    std::sort(g_ratios.begin(), g_ratios.end());
    std::printf("\n# fixed steps over Box2D's step, per run: %.3f (lowest) to %.3f (highest)\n", g_ratios.front(),
                g_ratios.back());
    if (auto it = reporter.medians.find("BM_BotRun"); it != reporter.medians.end() && it->second > 0.0)
        std::printf("# headless bot: %.0f game seconds in a median run of %.1f ms: %.0f game seconds per wall second\n",
                    g_gameSeconds, it->second, g_gameSeconds / (it->second / 1e3));
    std::printf("ratio sim.step.physics %.3f\n", g_ratios[g_ratios.size() / 2]);
    return 0;
}
