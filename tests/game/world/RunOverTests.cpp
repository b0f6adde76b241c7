/*
 * Plays short scripts of jumps, landings and moves against a trigger area and counts the run-over
 * events that come out. Each script gets its own engine and scene, and the listener is in place
 * before the first letter. Jumps and landings are raised as events, while positions are set
 * directly on the bodies, so a script can put the frog in the area in either state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/events/Event.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameEvents.h"
#include "game/player/FrogMover.h"
#include "game/world/RunOverTrigger.h"

using engine::Vector2;

namespace {

constexpr double Frame = 1.0 / 60.0;
constexpr Vector2 Inside{0.0f, -5.0f};
constexpr Vector2 Outside{0.0f, 3.0f};

void AddBox(engine::SceneObject& o, Vector2 at, bool trigger) {
    o.GetTransform().SetLocalPosition(at);
    if (!trigger) {
        auto body = std::make_unique<engine::Rigidbody2D>();
        // Without gravity the bodies stay where the script puts them, and no fall can add an entry
        // of its own.
        body->GravityScale = 0.0f;
        o.Attach(std::move(body), false);
    }
    auto box = std::make_unique<engine::BoxCollider2D>();
    box->IsTrigger = trigger;
    // The area spans x -4 to 4 and y -5.5 to -4.5, well clear of the frog and the stone at their
    // starting height of 3.
    box->Size = trigger ? Vector2{8.0f, 1.0f} : Vector2{0.8f, 0.8f};
    o.Attach(std::move(box), false);
}

// A run-over area below the frog and a stone; a script of what happens, one letter a step:
// J jump, L land, I / O frog into / out of the area, S stone into the area, W a few frames.
struct RunOverCase {
    const char* name;
    const char* script;
    int runOvers;
};

class RunOver : public ::testing::TestWithParam<RunOverCase> {};

TEST_P(RunOver, OnlyTheFrogEnteringTheAreaInTheAirIsRunOver) {
    engine::Engine engine;
    engine.RegisterScene("t", [](engine::Scene& s) {
        auto& area = s.CreateObject("RunOverArea");
        AddBox(area, Inside, true);
        area.Attach(std::make_unique<RunOverTrigger>(), false);
        auto& frog = s.CreateObject("Frog");
        AddBox(frog, Outside, false);
        frog.Attach(std::make_unique<FrogMover>(), false);
        // The stone gets the same kind of body and box as the frog but no FrogMover.
        AddBox(s.CreateObject("Stone"), {4.0f, 3.0f}, false);
    });
    engine.LoadSceneNow("t");
    engine.Frame(Frame);
    int runOvers = 0;
    engine::Listener<> count(RunOverTriggerEvents::OnRunOver, [&] { ++runOvers; });
    engine::Scene& scene = engine.ActiveScene();
    auto body = [&](const char* name) { return scene.Find(name)->GetComponent<engine::Rigidbody2D>(); };

    for (const char* step = GetParam().script; *step; ++step) {
        switch (*step) {
            case 'J': FrogMoverEvents::OnJump.Raise(body("Frog")->Position()); break;
            case 'L': FrogLandDetectorEvents::OnLand.Raise(body("Frog")->Position(), nullptr, false); break;
            case 'I': body("Frog")->SetPosition(Inside); break;
            case 'O': body("Frog")->SetPosition(Outside); break;
            case 'S': body("Stone")->SetPosition(Inside + Vector2{1.5f, 0.0f}); break;
            case 'W': engine.Advance(0.25); break;
        }
        engine.Frame(Frame);
    }
    EXPECT_EQ(runOvers, GetParam().runOvers);
}

// In IJWOI the frog is already inside when it jumps, which does not count; leaving and coming back
// in the air does, giving 1. In JLIOJI the entry after the landing is ignored and the one after
// the second jump counts.
INSTANTIATE_TEST_SUITE_P(
    Scripts, RunOver,
    ::testing::Values(RunOverCase{"OnTheGroundBeforeTheFirstJump", "IW", 0}, RunOverCase{"InTheAir", "JI", 1},
                      RunOverCase{"StayingInsideCountsOnce", "JIWW", 1}, RunOverCase{"JustLanded", "JLI", 0},
                      RunOverCase{"InsideAtTheJumpUntilItLeavesAndComesBack", "IJWOI", 1},
                      RunOverCase{"EachEntryInTheAirCounts", "JIOIO", 2},
                      RunOverCase{"ANewJumpArmsItAgain", "JLIOJI", 1}, RunOverCase{"OnlyTheFrogCounts", "JSW", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
