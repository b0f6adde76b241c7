#include "app/WindowGame.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/input/TouchService.h"
#include "engine/platform/BrowserHaptics.h"
#include "engine/platform/GameControllers.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Urls.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Renderer.h"

namespace app {

namespace {
std::shared_ptr<engine::HapticsBackend> DeviceHaptics(const std::shared_ptr<engine::GameControllers>& controllers) {
    if (!controllers) return std::make_shared<engine::BrowserHaptics>();
    return std::make_shared<engine::RumbleHaptics>(controllers);
}
}  // namespace

WindowGame::WindowGame(const Options& options, std::uint64_t seed, bool inPage)
    : _options(options),
      // Before any thread of the window's own: SDL's controller start may reach D-Bus, which forks to
      // launch a missing session bus, and a child forked while another thread holds the allocator's
      // lock waits for it forever (seen under ASan).
      _controllers(inPage ? nullptr : std::make_shared<engine::GameControllers>()),
      _session(options, seed,
               {.width = options.windowWidth, .height = options.windowHeight, .haptics = DeviceHaptics(_controllers)}) {
    engine::Urls::Use(std::make_shared<engine::SdlUrlOpener>());
    // Asked for before the scene loads, so that its clips are decoded meanwhile; the device opens on
    // the side and is taken up at the first frame after it has opened, and a sound starts once its
    // clip is decoded: no frame waits for either. A page, without threads, opens it and decodes the
    // clips just after its first frame; the browser holds the sound back until the first tap anyway.
    if (!options.mute) _session.Audio().OpenDeviceSoon();
    _presentedProbe = std::getenv("FROG_PRESENTED_PROBE") != nullptr;
    _session.Start();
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
    // The menu's pictures as the last start rasterised them: the first frame need not wait for them.
    if (const auto folder = engine::RasterCache::DefaultFolder(); !folder.empty())
        render.rasters = std::make_shared<engine::RasterCache>(folder);
    _session.UseRenderer(engine::Renderer::CreateWindowed(_window, render));
    // A tap made while the window was away, or the click that brings it back, is no tap.
    _window.SetPauseChanged([this](bool paused) { _session.Touches().HoldNewTouches(paused); });
}

WindowGame::~WindowGame() {
    if (_controllers) engine::Haptics::Use(nullptr);  // its controllers close with it
}

bool WindowGame::Step() {
    const auto onEvent = [this](const SDL_Event& e) {
        if (_controllers) _controllers->HandleEvent(e);
        _session.Touches().HandleEvent(e);
    };
    if (!_window.Step(_session.Engine(), onEvent)) {
        if (!_options.recordFile.empty() && !_session.FinishRecording(_session.StateHash())) _exitCode = 1;
        return false;
    }
    // The frame stops while the window is minimised, hidden or without focus; the sound fades out with it.
    engine::AudioSystem& audio = _session.Audio();
    audio.SetSuspended(_window.IsPaused());
    if (_window.IsPaused()) audio.Update();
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
        _exitCode = _session.Renderer()->Screenshot(_options.screenshot) ? 0 : 1;
        return false;
    }
    return true;
}

bool WindowGame::LevelInPlay() const { return _play.Playing() && !_window.IsPaused(); }

bool WindowGame::WantsBackKey() {
    engine::Engine& e = _session.Engine();
    return _play.Playing() || (e.HasActiveScene() && e.ActiveScene().Name() != "game");
}

}  // namespace app
