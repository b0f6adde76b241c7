#include "app/SceneCheck.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneText.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Log.h"
#include "engine/render/PictureCheck.h"
#include "engine/store/Store.h"

namespace app {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> JsonFiles(const fs::path& dir, bool recursive) {
    std::vector<fs::path> out;
    std::error_code ec;
    auto take = [&](const fs::directory_entry& e) {
        if (e.path().extension() == ".json" && e.is_regular_file(ec)) out.push_back(e.path());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(dir, ec)) take(e);
    else
        for (const auto& e : fs::directory_iterator(dir, ec)) take(e);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int CheckScenes(const std::string& given) {
    const fs::path dir = given.empty() ? fs::path(engine::AssetPath("scenes")) : fs::path(given);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "frogclimb: --check-scenes: %s is not a folder\n", dir.string().c_str());
        return 2;
    }
    const std::vector<fs::path> scenes = JsonFiles(dir, false);
    std::vector<fs::path> pieces;
    for (const fs::path& p : JsonFiles(dir, true))
        if (p.parent_path() != dir) pieces.push_back(p);
    if (scenes.empty()) {
        std::fprintf(stderr, "frogclimb: --check-scenes: no scene file (*.json) in %s\n", dir.string().c_str());
        return 1;
    }

    // Components may read the settings as they are created: a store of no folder, touched by none.
    engine::Store::OpenInMemory();
    std::size_t faults = 0;
    auto fault = [&](const std::string& line) {
        ++faults;
        std::fprintf(stderr, "%s\n", line.c_str());
    };
    // A piece's own faults (its JSON), whether or not a scene includes it; faults found through a
    // scene are not said twice.
    std::vector<std::string> said;
    for (const fs::path& p : pieces) {
        try {
            engine::ParseSceneText(engine::ReadSceneText(p.string(), p.string()), p.string());
        } catch (const std::exception& e) {
            fault(e.what());
            said.emplace_back(e.what());
        }
    }
    for (const fs::path& p : scenes) {
        engine::Engine engine;
        engine::TouchService touches(engine);
        // Every PNG decoded whole as it is read: play decodes one only when it is first drawn.
        engine::PictureCheck pictures(engine);
        std::shared_ptr<engine::SceneFile> file;
        try {
            file = RegisterSceneFileAs(engine, p.string());
        } catch (const std::exception& e) {
            if (std::find(said.begin(), said.end(), e.what()) == said.end()) fault(e.what());
            continue;
        }
        engine::LogCapture log(true);
        try {
            engine.LoadSceneNow(file->SceneName());
        } catch (const std::exception& e) {
            for (const std::string& picture : pictures.Faults()) fault(picture);
            fault(e.what());
            continue;
        }
        for (const std::string& picture : pictures.Faults()) fault(picture);
        // Each creation step that failed has said so on its own line above; this says where it is written.
        for (const std::string& place : engine.LastLoadFaults()) fault(place + ": failed at creation");
    }
    if (faults) {
        std::fprintf(stderr, "frogclimb: %zu fault%s in the scenes of %s\n", faults, faults == 1 ? "" : "s",
                     dir.string().c_str());
        return 1;
    }
    std::printf("%zu scene file%s and %zu piece%s in %s: no faults\n", scenes.size(), scenes.size() == 1 ? "" : "s",
                pieces.size(), pieces.size() == 1 ? "" : "s", dir.string().c_str());
    return 0;
}

}  // namespace app
