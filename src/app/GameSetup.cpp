/*
 * Does the work around a game run: scene files, touch routing, settings, recordings and a notice
 * for settings trouble. OpenStore goes before StartRecording, which copies the shared store, so
 * that a forced start level is among the recorded settings. The Recording returned has no frames
 * or inputs yet; WriteRecording adds the final hash and saves it.
 */
#include "app/GameSetup.h"

#include <filesystem>
#include <string>

#include "app/Notice.h"
#include "engine/core/Assets.h"
#include "engine/core/SceneData.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Files.h"
#include "engine/store/Store.h"
#include "engine/ui/UiInput.h"

namespace app {

void RegisterScenes(engine::Engine& engine) {
    for (const char* name : {"scenes/game.json", "scenes/privacy.json"}) {
        const std::string path = engine::AssetPath(name);
        // The privacy scene is skipped when its file is absent; the game scene is registered even
        // then, leaving a missing file to RegisterSceneFile.
        if (std::string(name) != "scenes/game.json" && !std::filesystem::exists(path)) continue;
        engine::RegisterSceneFile(engine, path);
    }
}

void InstallUiFilter(engine::TouchService& touches) {
    touches.SetTouchFilter([](int id, engine::Vector2 p, engine::TouchPhase phase) {
        // The phase is converted by number, so the two enums must list their phases in the same
        // order.
        return engine::UiInput::TakeTouch(id, p, static_cast<engine::UiTouchPhase>(phase));
    });
}

void OpenStore(const Options& o) {
    engine::Store::Open(o.storeDir);
    PrepareStore(o);
}

void PrepareStore(const Options& o) {
    // Tests for presence, so --start-level 0 is stored as well. The save comes before Highest is
    // set for the key.
    if (o.startLevel) {
        engine::Store::Shared().SetInt(LevelKey, *o.startLevel);
        engine::Store::Shared().Save();
    }
    // Another game on the same settings folder never takes a won level away.
    engine::Store::Shared().SetMerge(LevelKey, engine::Store::Merge::Highest);
}

// What a recording starts from: the seed, the window size and the stored settings as they are now.
Recording StartRecording(std::uint64_t seed, int width, int height) {
    Recording rec;
    rec.seed = seed;
    rec.width = width;
    rec.height = height;
    for (const auto& [key, value] : engine::Store::Shared().Values()) rec.settings[key] = value;
    return rec;
}

bool WriteRecording(const Options& o, Recording& rec, const std::string& stateHash) {
    rec.stateHash = stateHash;
    if (std::string error; !engine::WriteWholeFile(o.recordFile, rec.ToText(), error)) {
        std::fprintf(stderr, "frogclimb: cannot write the recording to %s: %s\n", o.recordFile.c_str(), error.c_str());
        return false;
    }
    return true;
}

SettingsProblemNotice::SettingsProblemNotice(engine::Engine& engine) : _engine(engine) {
    // A problem from before this object existed is picked up here; later ones come through the
    // handler.
    if (!engine::Store::FirstProblem().empty()) Show(engine::Store::FirstProblem());
    engine::Store::SetProblemHandler([this](const std::string& line) { Show(line); });
}

// The handler holds this object's address, so it must not outlast the object.
SettingsProblemNotice::~SettingsProblemNotice() { engine::Store::SetProblemHandler({}); }

void SettingsProblemNotice::Show(const std::string& line) {
    if (_shown) return;
    _shown = true;
    ShowNotice(_engine, line);
}

}  // namespace app
