#include "app/WindowGame.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/Bot.h"
#include "app/GameSetup.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/input/TouchService.h"
#include "engine/platform/BrowserHaptics.h"
#include "engine/platform/GameControllers.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Urls.h"
#include "engine/render/Renderer.h"

namespace app {

WindowGame::WindowGame(const Options& options, std::uint64_t seed, bool inPage)
    : _options(options), _engine(seed), _recording(StartRecording(seed, options.windowWidth, options.windowHeight)) {
    RegisterScenes(_engine);
    if (inPage) {
        engine::Haptics::Use(std::make_shared<engine::BrowserHaptics>());
    } else {
        _controllers = std::make_shared<engine::GameControllers>();
        engine::Haptics::Use(std::make_shared<engine::RumbleHaptics>(_controllers));
    }
    engine::Urls::Use(std::make_shared<engine::SdlUrlOpener>());
    // Asked for before the scene loads, so that its clips are decoded meanwhile; the device opens on
    // the side and is taken up at the first frame. In a page the browser holds the sound back until
    // the first tap.
    if (!options.mute) _audio.OpenDeviceSoon();
    _audio.SetMuted(options.mute);
    _engine.AddService(&_audio);
    if (options.bot != BotKind::None) {
        _bot = std::make_unique<Bot>(options.bot, seed);
        _engine.AddService(_bot.get());  // before the touch service: its taps count in the same frame
    }
    _presentedProbe = std::getenv("FROG_PRESENTED_PROBE") != nullptr;
    _touches = std::make_unique<engine::TouchService>(_engine);
    InstallUiFilter(*_touches);
    if (!options.recordFile.empty()) {
        _recorder = std::make_unique<Recorder>(*_touches, _recording);
        _engine.AddService(_recorder.get());
    }
    _engine.LoadSceneNow("game");
    // After the load: the clips decode while the window and its renderer open (the scene's layout
    // does not depend on the window, which the player may resize at any time anyway). A page's
    // frames come from the browser, which waits for the display itself.
    _window.Open({.width = options.windowWidth,
                  .height = options.windowHeight,
                  .fullscreen = options.fullscreen,
                  .hostPaced = inPage,
                  .appId = "io.tavlo.frogclimb",  // the desktop entry's name
                  .iconFile = engine::AssetPath("icon/io.tavlo.frogclimb.svg")});
    engine::WindowRenderOptions render;
    if (inPage) render.backend = engine::RenderBackend::Accelerated;  // WebGL
    _renderer = engine::Renderer::CreateWindowed(_window, render);
    _engine.AddService(_renderer.get());
    // A tap made while the window was away, or the click that brings it back, is no tap.
    _window.SetPauseChanged([this](bool paused) { _touches->HoldNewTouches(paused); });
}

WindowGame::~WindowGame() {
    // Services go before the engine does.
    if (_recorder) _engine.RemoveService(_recorder.get());
    _recorder.reset();
    _touches.reset();
    if (_bot) _engine.RemoveService(_bot.get());
    _engine.RemoveService(_renderer.get());
    _engine.RemoveService(&_audio);
    if (_controllers) engine::Haptics::Use(nullptr);  // its controllers close with it
}

bool WindowGame::Step() {
    const auto onEvent = [this](const SDL_Event& e) {
        if (_controllers) _controllers->HandleEvent(e);
        _touches->HandleEvent(e);
    };
    if (!_window.Step(_engine, onEvent)) {
        if (_recorder && !WriteRecording(_options, _recording, StateHash(_engine.ActiveScene(), _stats.lastScore)))
            _exitCode = 1;
        return false;
    }
    // The frame stops while the window is minimised, hidden or without focus; the sound fades out with it.
    _audio.SetSuspended(_window.IsPaused());
    if (_window.IsPaused()) _audio.Update();
    // For start-up measures (bench/startup_bench): the moment the first frame is on screen, then quit.
    if (_presentedProbe && engine::Time::FrameCount() > 0) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("presented %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        return false;
    }
    // A picture of the real window after that many seconds, then quit.
    if (!_options.screenshot.empty() && engine::Time::RealTime() + 1e-9 >= _options.screenshotAt) {
        _exitCode = _renderer->Screenshot(_options.screenshot) ? 0 : 1;
        return false;
    }
    return true;
}

bool WindowGame::LevelInPlay() const { return _play.Playing() && !_window.IsPaused(); }

bool WindowGame::WantsBackKey() {
    return _play.Playing() || (_engine.HasActiveScene() && _engine.ActiveScene().Name() != "game");
}

}  // namespace app
