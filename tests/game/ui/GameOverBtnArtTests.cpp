/*
 * Raises win and fail events on the real game scene and checks which sprite and caption the
 * game-over control ends up with, then clicks it and expects exactly one more scene load. The
 * parameterized test runs a case's events in order, so one body covers a single end as well as two
 * in either order, where the later one decides. A separate small scene, with one reference erased
 * at a time, pins down the error that creation logs.
 */
#include "game/ui/GameOverBtnArt.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"

namespace {

constexpr double Dt = 1.0 / 60.0;

void Win() { LevelTrackerEvents::OnLevelComplete.Raise(); }
void Fail() { RunOverTriggerEvents::OnRunOver.Raise(); }

// The ends are raised in list order; sprite and caption are what the last of them must leave, so
// {Win, Fail} expects the fail art.
struct ArtCase {
    const char* name;
    std::vector<std::function<void()>> ends;
    const char* sprite;
    const char* caption;
};

class GameOverControlArt : public ::testing::TestWithParam<ArtCase> {};

// On the game scene: the control shows the art of the game's (latest) end and still reloads the scene.
TEST_P(GameOverControlArt, ReadsAsTheWayOnAndStillReloads) {
    engine::Store::OpenInMemory();
    engine::Engine engine;
    engine::TouchService touches(engine);
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    engine.LoadSceneNow("game");
    engine.Frame(Dt);
    for (const auto& end : GetParam().ends) {
        end();
        engine.Advance(0.2);
    }
    engine::SceneObject& control = *engine.ActiveScene().Find("Canvas/GameOver/Panel/NewGameBtn");
    EXPECT_EQ(control.GetComponent<engine::Image>()->Sprite.Path(), GetParam().sprite);
    EXPECT_EQ(engine.ActiveScene().Find("Canvas/GameOver/Panel/NewGameCaption")->GetComponent<engine::Text>()->Content,
              GetParam().caption);

    // Taken after the scene's own first load, so the check below counts only what the click
    // causes.
    const std::uint64_t loads = engine.SceneLoadCount();
    control.GetComponent<engine::Button>()->Click();
    engine.Frame(Dt);
    EXPECT_EQ(engine.SceneLoadCount(), loads + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, GameOverControlArt,
    ::testing::Values(ArtCase{"Win", {Win}, "sprites/next_level_button.svg", "next level"},
                      ArtCase{"Fail", {Fail}, "sprites/new_game_button.svg", "try again"},
                      ArtCase{"WinThenFail", {Win, Fail}, "sprites/new_game_button.svg", "try again"},
                      ArtCase{"FailThenWin", {Fail, Win}, "sprites/next_level_button.svg", "next level"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameOverBtnArt, MissingReferenceIsOneErrorLine) {
    for (const char* field : {"WinSprite", "FailSprite", "TargetImage", "Caption"}) {
        // Parsed afresh on each pass, so exactly one field is missing at a time; components[1]
        // below is the GameOverBtnArt, after the Image at index 0.
        nlohmann::json scene = nlohmann::json::parse(R"({"scene": "t", "objects": [
          {"name": "Control", "components": [{"type": "Image"},
             {"type": "GameOverBtnArt", "WinSprite": "sprites/next_level_button.svg",
              "FailSprite": "sprites/new_game_button.svg", "TargetImage": "Control", "Caption": "Caption"}]},
          {"name": "Caption", "components": [{"type": "Text"}]}]})");
        scene["objects"][0]["components"][1].erase(field);
        engine::LogCapture log;
        engine::Engine engine;
        auto file = engine::SceneFile::Parse(scene.dump(), "t.json");
        engine.RegisterScene("t", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("t");
        // The whole list is compared, so a second error fails too; the text is the same whichever
        // field is missing, hence the field name in the failure output.
        EXPECT_EQ(log.Texts(engine::LogLevel::Error),
                  std::vector<std::string>{
                      "Control/GameOverBtnArt.AtCreation: WinSprite, FailSprite, TargetImage or Caption not set!"})
            << field;
    }
}

}  // namespace
