#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Recording.h"

#include "engine/core/Engine.h"

namespace engine {
class SceneFile;
class TouchService;
}  // namespace engine

namespace app {

// What every run sets up alike, in a window, headless or in a browser page.
void RegisterScenes(engine::Engine& engine);
// Registers one scene file under the name it gives; the game's own files (game.json, privacy.json)
// are refused when that is not the name the game loads them by.
std::shared_ptr<engine::SceneFile> RegisterSceneFileAs(engine::Engine& engine, const std::string& path);
// A touch on a UI control goes to the control, not to the game.
void InstallUiFilter(engine::TouchService& touches);
// Opens the settings (--store or the user's data folder), then PrepareStore.
void OpenStore(const Options& o);
// Stores --start-level, and keeps the highest level when another game saved to the same folder.
void PrepareStore(const Options& o);

// What a recording starts from: the seed, the window size and the stored settings as they are now.
Recording StartRecording(std::uint64_t seed, int width, int height);
// Writes the recording to --record's file; false, with a message, when it cannot.
bool WriteRecording(const Options& o, Recording& rec, const std::string& stateHash);

// The first settings problem of the run is shown on screen once (the log has every one). Each
// frame it collects what the store's saves came to, so a failed save is told on the main thread.
// With steady frames (headless) it collects them only every SteadyFrames frames, and then only the
// saves asked before the previous such frame (Store::Checkpoint): a run then plays the same whatever
// the disk's speed, and its frames seldom wait for the disk, which had SteadyFrames frames or more.
class SettingsProblemNotice : public engine::EngineService {
public:
    static constexpr std::uint64_t SteadyFrames = 600;  // ten seconds of frames: saves rarely come closer
    explicit SettingsProblemNotice(engine::Engine& engine, bool steadyFrames = false);
    ~SettingsProblemNotice();
    SettingsProblemNotice(const SettingsProblemNotice&) = delete;
    SettingsProblemNotice& operator=(const SettingsProblemNotice&) = delete;

    void ProcessInput() override;

private:
    void Show(const std::string& line);
    engine::Engine& _engine;
    bool _steadyFrames;
    bool _shown = false;
};

}  // namespace app
