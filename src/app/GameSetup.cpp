/*
 * Holds the setup steps shared by every way of running the game: scenes, touch routing, stored
 * settings, recordings and the notice about settings problems. Scene files are loaded and checked
 * when registered, but their objects are built only when the engine runs the registered builder. A
 * recording copies the stored settings, so a start level has to be stored before the recording
 * begins to be part of it.
 */
#include "app/GameSetup.h"

#include <filesystem>
#include <string>

#include "app/Notice.h"
#include "engine/core/Assets.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Files.h"
#include "engine/store/Store.h"
#include "engine/ui/UiInput.h"
#include "game/core/GameSceneNeeds.h"
#include "game/level/LevelTracker.h"
#include "game/privacy/PrivacyLoader.h"
#include "game/ui/NewGameBtn.h"

namespace app {

namespace {
// The game loads its scenes by these names; each file must give its own.
struct SceneOfFile {
    const char* file;
    const char* scene;
};
constexpr SceneOfFile GameScenes[] = {{"game.json", NewGameBtn::GameSceneName},
                                      {"privacy.json", PrivacyLoader::PrivacySceneName}};
}  // namespace

// Both checks go by the file name alone, so a game.json in any folder must pass them. A file with
// another name is registered under whatever scene name it gives. A failed check throws before the
// engine learns of the scene.
std::shared_ptr<engine::SceneFile> RegisterSceneFileAs(engine::Engine& engine, const std::string& path) {
    auto file = engine::SceneFile::Load(path);
    const std::string leaf = std::filesystem::path(path).filename().string();
    for (const SceneOfFile& s : GameScenes)
        if (leaf == s.file && file->SceneName() != s.scene)
            throw engine::SceneFileError(path + ": field 'scene': the game loads this file as the scene \"" + s.scene +
                                         "\", the file names it \"" + file->SceneName() + "\"");
    if (leaf == "game.json")
        for (const GameSceneNeed& need : GameSceneNeeds)
            if (!file->Holds(need.type))
                throw engine::SceneFileError(path + ": the game scene has no " + need.type +
                                             " (the game's own has it on '" + need.object +
                                             "'): it would start and never play");
    // The builder holds its own share of the loaded file, so the scene can be built again after
    // the caller drops the returned pointer.
    engine.RegisterScene(file->SceneName(), [file](engine::Scene& scene) { file->Build(scene); });
    return file;
}

void RegisterScenes(engine::Engine& engine) {
    for (const SceneOfFile& s : GameScenes) {
        const std::string path = engine::AssetPath(std::string("scenes/") + s.file);
        // An absent privacy.json is skipped and its scene stays unregistered. The game scene is
        // not optional, so its path goes on to the loader even when no file is there.
        if (s.scene != NewGameBtn::GameSceneName && !std::filesystem::exists(path)) continue;
        RegisterSceneFileAs(engine, path);
    }
}

void InstallUiFilter(engine::TouchService& touches) {
    // The phase is converted by its number, so the two phase enums must keep matching values.
    touches.SetTouchFilter([](int id, engine::Vector2 p, engine::TouchPhase phase) {
        return engine::UiInput::TakeTouch(id, p, static_cast<engine::UiTouchPhase>(phase));
    });
    touches.SetKeyTarget([] { return engine::UiInput::KeyControlPoint(); });
}

void OpenStore(const Options& o) {
    engine::Store::Open(o.storeDir);
    PrepareStore(o);
}

void PrepareStore(const Options& o) {
    if (o.startLevel) {
        engine::Store::Shared().SetInt(LevelTracker::LevelKey, *o.startLevel);
        engine::Store::Shared().Save();
    }
    // Another game on the same settings folder never takes a won level away.
    engine::Store::Shared().SetMerge(LevelTracker::LevelKey, engine::Store::Merge::Highest);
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
    // Set before ToText runs, so that the text is made from a recording that already has its final
    // state.
    rec.stateHash = stateHash;
    if (std::string error; !engine::WriteWholeFile(o.recordFile, rec.ToText(), error)) {
        std::fprintf(stderr, "frogclimb: cannot write the recording to %s: %s\n", o.recordFile.c_str(), error.c_str());
        return false;
    }
    return true;
}

SettingsProblemNotice::SettingsProblemNotice(engine::Engine& engine, bool steadyFrames)
    : _engine(engine), _steadyFrames(steadyFrames) {
    // A problem met before this object existed, such as one while the store was opening, had no
    // handler here to report it, so it is asked for first. The handler then brings the later ones.
    if (!engine::Store::FirstProblem().empty()) Show(engine::Store::FirstProblem());
    engine::Store::SetProblemHandler([this](const std::string& line) { Show(line); });
    _engine.AddService(this);
}

SettingsProblemNotice::~SettingsProblemNotice() {
    _engine.RemoveService(this);
    // The handler holds a pointer to this object, so it is cleared before the object is gone.
    engine::Store::SetProblemHandler({});
}

void SettingsProblemNotice::ProcessInput() {
    if (!_steadyFrames)
        engine::Store::Shared().Poll();
    else if (engine::Time::FrameCount() % SteadyFrames == 0)
        engine::Store::Shared().Checkpoint();
}

void SettingsProblemNotice::Show(const std::string& line) {
    if (_shown) return;
    // Set before the notice is built, so a problem reported during that work cannot put up a
    // second one.
    _shown = true;
    ShowNotice(_engine, line);
}

}  // namespace app
