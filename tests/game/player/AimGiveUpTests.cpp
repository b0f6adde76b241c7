// A layout with no place for the next platform: the Vevevod gives up after its limit of aims, with one
// error line, and the game goes on without another.
#include <gtest/gtest.h>

#include <string>

#include "engine/events/Event.h"
#include "engine/platform/Log.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayedGame.h"
#include "game/player/VevevodMover.h"

namespace {

// The top wall just over the frog: every aim ends under it, every place is too low.
void LidOverTheFrog(nlohmann::json& scene) {
    for (auto& o : scene["objects"])
        if (o["name"] == "TopWall") o["position"] = {0.0, -2.2};
}

TEST(AimGiveUp, TheGameGoesOnToTheFailScreenWithoutAnotherErrorLine) {
    engine::LogCapture log;
    int aims = 0, jumps = 0, falls = 0, runOvers = 0, shows = 0;
    engine::Listener<AimedPath, engine::Vector2> aim{VevevodMoverEvents::OnReset, [&](auto&, auto&) { ++aims; }};
    engine::Listener<engine::Vector2> jump{FrogMoverEvents::OnJump, [&](auto&) { ++jumps; }};
    engine::Listener<engine::Vector2> fall{FrogMoverEvents::OnFall, [&](auto&) { ++falls; }};
    engine::Listener<> runOver{RunOverTriggerEvents::OnRunOver, [&] { ++runOvers; }};
    engine::Listener<> panel{GameOverUiEvents::OnShow, [&] { ++shows; }};

    played::PlayedGame game(app::BotKind::Perfect, 3, 540, 960, LidOverTheFrog);
    for (int frame = 0; frame < 60 * 60 && !shows; ++frame) game.Step();

    EXPECT_EQ(aims, VevevodMover::MaxAimsPerReset);
    EXPECT_EQ(jumps, 1) << "the player may still jump on the last aim";
    EXPECT_EQ(falls, 1);
    EXPECT_EQ(runOvers, 1);
    EXPECT_EQ(shows, 1) << "the fail screen";
    const auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("No place for the next platform after 250000 aims"), std::string::npos) << errors[0];
}

}  // namespace
