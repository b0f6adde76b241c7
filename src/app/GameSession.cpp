/*
 * Assembles one run of the game around an engine that it owns, and takes it apart again. The
 * engine is handed plain pointers to services held here, so each must stay alive until it has been
 * taken off. A run is constructed, given a renderer if the host has one, started, and at the end
 * may write its recording.
 */
#include "app/GameSession.h"

#include "app/Bot.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Renderer.h"

namespace app {

GameSession::GameSession(const Options& options, std::uint64_t seed, Host host)
    : _options(options),
      _engine(seed),
      _notice(_engine, host.steadyFrames),
      _recording(StartRecording(seed, host.width, host.height)) {
    RegisterScenes(_engine);
    engine::Haptics::Use(host.haptics);
    _audio.SetMuted(options.mute);
    _engine.AddService(&_audio);
    // The bot and the replay go before the touch service: their taps count in the same frame.
    if (options.bot != BotKind::None) {
        _bot = std::make_unique<Bot>(options.bot, seed);
        if (options.botVisitPrivacy) _bot->Visit = Bot::PrivacyVisit();
        _engine.AddService(_bot.get());
    }
    if (host.replay) {
        _replayer = std::make_unique<Replayer>(*host.replay);
        _engine.AddService(_replayer.get());
    }
    _touches = std::make_unique<engine::TouchService>(_engine);
    InstallUiFilter(*_touches);
    if (!options.recordFile.empty()) {
        _recorder = std::make_unique<Recorder>(*_touches, _recording);
        _engine.AddService(_recorder.get());
    }
}

// Goes backwards through the constructor's order. The recorder was built on the touch service, so
// it goes first. The settings notice takes itself off later, when the members are destroyed, which
// is still before the engine because it is declared after it.
GameSession::~GameSession() {
    if (_renderer) _engine.RemoveService(_renderer.get());
    _renderer.reset();
    if (_recorder) _engine.RemoveService(_recorder.get());
    _recorder.reset();
    _touches.reset();
    if (_replayer) _engine.RemoveService(_replayer.get());
    if (_bot) _engine.RemoveService(_bot.get());
    _engine.RemoveService(&_audio);
}

void GameSession::Start() { _engine.LoadSceneNow("game"); }

void GameSession::UseRenderer(std::unique_ptr<engine::Renderer> renderer) {
    // The old renderer leaves the engine before the assignment destroys it. A null argument just
    // removes it.
    if (_renderer) _engine.RemoveService(_renderer.get());
    _renderer = std::move(renderer);
    if (_renderer) _engine.AddService(_renderer.get());
}

std::string GameSession::StateHash() { return app::StateHash(_engine.ActiveScene(), _stats.lastScore); }

// Without a recorder there is nothing to write, and that counts as success.
bool GameSession::FinishRecording(const std::string& stateHash) {
    return !_recorder || WriteRecording(_options, _recording, stateHash);
}

}  // namespace app
