#pragma once
// The real game scene played in this process by a bot, as `frogclimb --headless --bot` plays it,
// for tests that watch the game between frames.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/input/TouchService.h"
#include "engine/math/Random.h"
#include "engine/platform/Screen.h"
#include "engine/store/Store.h"
#include "engine/ui/UiInput.h"

namespace played {

constexpr double Frame = 1.0 / 60.0;

struct PlayedGame {
    engine::Engine engine;
    app::Bot bot;
    engine::TouchService touches{engine};

    // change, when given, edits the scene file's document before it is read.
    PlayedGame(app::BotKind kind, std::uint64_t seed, int width = 540, int height = 960,
               const std::function<void(nlohmann::json&)>& change = {})
        : bot(kind, seed) {
        engine::Screen::SetSize(width, height);
        engine::Random::Seed(seed);
        engine::Store::OpenInMemory();
        if (change) {
            // The built form, with its pieces and copies in place, so a change finds every object.
            nlohmann::json doc = engine::SceneFile::Load(engine::AssetPath("scenes/game.json"))->Document();
            change(doc);
            auto file = engine::SceneFile::Parse(doc.dump(), "game.json");
            engine.RegisterScene("game", [file](engine::Scene& s) { file->Build(s); });
        } else {
            engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
        }
        engine.RemoveService(&touches);
        engine.AddService(&bot);  // before the touch service: its taps count in the same frame
        engine.AddService(&touches);
        touches.SetTouchFilter([](int id, engine::Vector2 p, engine::TouchPhase phase) {
            return engine::UiInput::TakeTouch(id, p, static_cast<engine::UiTouchPhase>(phase));
        });
        engine.LoadSceneNow("game");
    }
    ~PlayedGame() {
        engine.RemoveService(&bot);
        engine.RemoveService(&touches);
    }
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    engine::Scene& Scene() { return engine.ActiveScene(); }
    void Step() { engine.Frame(Frame); }
};

}  // namespace played
