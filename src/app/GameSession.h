#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/Recording.h"
#include "app/RunStats.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {
class HapticsBackend;
class Renderer;
class TouchService;
}  // namespace engine

namespace app {

class Bot;

// One game's engine and services, made in one order whatever runs it (headless, a window, a browser
// page): the scenes, the settings notice, haptics, sound, the bot or the replay, the touch service
// with the UI's filter, the recorder and the run's counters; the host adds its renderer. Every
// service goes before the engine does.
class GameSession {
public:
    struct Host {
        int width = 0, height = 0;                        // the window the recording starts from
        bool steadyFrames = false;                        // headless: saves are collected every so many frames
        std::shared_ptr<engine::HapticsBackend> haptics;  // the device's, or one that only counts
        const Recording* replay = nullptr;                // its touches stand in for the player's
    };
    GameSession(const Options& options, std::uint64_t seed, Host host);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads the game scene.
    void Start();
    // The host's renderer, the last service: it draws what the others made of the frame.
    void UseRenderer(std::unique_ptr<engine::Renderer> renderer);

    engine::Engine& Engine() { return _engine; }
    engine::AudioSystem& Audio() { return _audio; }
    engine::TouchService& Touches() { return *_touches; }
    engine::Renderer* Renderer() { return _renderer.get(); }
    RunStats& Stats() { return _stats; }
    const Bot* TheBot() const { return _bot.get(); }

    // The fingerprint of the game as it stands now.
    std::string StateHash();
    // With --record, writes what was recorded, ending in that state; false, with a message, when it cannot.
    bool FinishRecording(const std::string& stateHash);

private:
    Options _options;
    engine::Engine _engine;
    SettingsProblemNotice _notice;
    engine::AudioSystem _audio;
    RunStats _stats;
    std::unique_ptr<Bot> _bot;
    std::unique_ptr<Replayer> _replayer;
    std::unique_ptr<engine::TouchService> _touches;
    Recording _recording;
    std::unique_ptr<Recorder> _recorder;  // with --record
    std::unique_ptr<engine::Renderer> _renderer;
};

}  // namespace app
