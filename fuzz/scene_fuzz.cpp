// Scene files as the game meets them: parsed, built with every game component registered, then
// played for a few seconds by the random bot and drawn once. A file the loader refuses is fine;
// anything else that escapes, crashes, hangs or trips a sanitizer is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "JsonMutator.h"
#include "app/Bot.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneFile.h"
#include "engine/input/TouchService.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"
#include "engine/ui/UiInput.h"

namespace {
constexpr int Width = 270, Height = 480;
constexpr int Frames = 240;  // four seconds: the bot presses play and makes a few jumps
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    engine::Log::SetEcho(std::getenv("FROG_FUZZ_LOG") != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Store::OpenInMemory();
    engine::Screen::SetSize(Width, Height);

    engine::Engine engine(1);
    app::Bot bot(app::BotKind::Random, 1);
    engine.AddService(&bot);
    engine::TouchService touches(engine);
    touches.SetTouchFilter([](int id, engine::Vector2 p, engine::TouchPhase phase) {
        return engine::UiInput::TakeTouch(id, p, static_cast<engine::UiTouchPhase>(phase));
    });
    // One renderer for the whole run, as the game keeps one across scene loads: its pictures are
    // rasterised once, not for every input.
    static const auto renderer = engine::Renderer::CreateHeadless(Width, Height);
    engine.AddService(renderer.get());
    struct Unhook {
        engine::Engine& e;
        engine::EngineService* a;
        engine::EngineService* b;
        ~Unhook() {
            e.RemoveService(a);
            e.RemoveService(b);
        }
    } unhook{engine, &bot, renderer.get()};

    try {
        auto file = engine::SceneFile::Parse(text, "fuzz.json");
        engine.RegisterScene(file->SceneName(), [file](engine::Scene& scene) { file->Build(scene); });
        engine.LoadSceneNow(file->SceneName());
    } catch (const engine::SceneFileError&) {
        return 0;  // refused with a message: what the loader is for
    }
    for (int i = 0; i < Frames; ++i) engine.Frame(1.0 / 60.0);
    renderer->DrawFrame();
    if (std::getenv("FROG_FUZZ_LOG"))
        std::fprintf(stderr, "scene fuzz: %d frames, the bot pressed %lld controls and tapped %lld times\n", Frames,
                     static_cast<long long>(bot.ButtonPresses()), static_cast<long long>(bot.Taps()));
    return 0;
}
