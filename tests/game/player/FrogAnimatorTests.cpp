/*
 * Raises the frog's game events and checks which state the Animator is in one frame later.
 * FrogScene puts an Animator and a FrogAnimator on one object, with a small state machine in which
 * a trigger works from any state. The parameterised test fires single events from Idle, the cycle
 * test chains them, and the last test checks that the subscriptions follow the object's active
 * state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/core/GameEvents.h"
#include "game/player/FrogAnimator.h"

namespace {

constexpr double Dt = 1.0 / 60.0;

// Each trigger leads to a state of its own name, from any state.
constexpr const char* FrogStates = R"({
  "Idle": {"entry": true, "length": 1},
  "Jump": {"length": 1}, "Fall": {"length": 1}, "Land": {"length": 1}, "Fail": {"length": 1},
  "*": {"on": {"jump": "Jump", "fall": "Fall", "land": "Land", "fail": "Fail"}}
})";

// Both pointers are borrowed from the frog object, which owns the components, and are set while
// the scene is being built.
struct FrogScene {
    engine::Engine engine;
    engine::Animator* animator = nullptr;
    FrogAnimator* frogAnimator = nullptr;

    FrogScene() {
        engine.RegisterScene("t", [this](engine::Scene& s) {
            auto& frog = s.CreateObject("Frog");
            auto a = std::make_unique<engine::Animator>();
            // The states are filled in before the Animator is attached, and the Animator is
            // attached before the FrogAnimator, so a complete Animator is already on the object
            // when the FrogAnimator arrives.
            a->States = engine::AnimatorStateMachine::FromJson(FrogStates);
            animator = static_cast<engine::Animator*>(&frog.Attach(std::move(a), false));
            frogAnimator = static_cast<FrogAnimator*>(&frog.Attach(std::make_unique<FrogAnimator>(), false));
        });
        engine.LoadSceneNow("t");
        // One frame runs before a test raises anything, so tests begin from the entry state, which
        // the parameterised test asserts first.
        engine.Frame(Dt);
    }
};

// The events take different arguments (a position, three values or none), so the raise is wrapped
// in a function without parameters. Name and state are separate because test names must be unique,
// while two landing cases share the state Land.
struct TriggerCase {
    const char* name;
    std::function<void()> raise;
    const char* state;
};

class FrogTriggers : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(FrogTriggers, EachFrogEventFiresItsTrigger) {
    FrogScene t;
    ASSERT_TRUE(t.animator->IsInState("Idle"));
    GetParam().raise();
    // The state is read after a frame, which gives the state machine an update in which to act on
    // the trigger.
    t.engine.Frame(Dt);
    EXPECT_EQ(t.animator->CurrentState(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Events, FrogTriggers,
                         ::testing::Values(TriggerCase{"Jump",
                                                       [] {
    FrogMoverEvents::OnJump.Raise({0.0f, 1.0f});
                                                       },
                                                       "Jump"},
                                           TriggerCase{"Fall",
                                                       [] {
    FrogMoverEvents::OnFall.Raise({0.0f, 2.0f});
                                                       },
                                                       "Fall"},
                         TriggerCase{"Land",
                                     [] {
    FrogLandDetectorEvents::OnLand.Raise({0.0f, 3.0f}, nullptr, false);
                                     },
                                     "Land"},
                         TriggerCase{"LandOnLast",
                                     [] {
    // The last-platform flag is true here, yet the expected state is the same Land as for an
    // ordinary platform.
    FrogLandDetectorEvents::OnLand.Raise({0.0f, 3.0f}, nullptr, true);
                                     },
                                     "Land"},
    TriggerCase{"Fail", [] { FrogMoverEvents::OnFail.Raise(); }, "Fail"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrogAnimator, AJumpCycleWalksThroughItsStates) {
    FrogScene t;
    // The order matters, as a step starts in the state the one before it left: Jump is entered
    // once from Idle and once from Land, and Fail from Fall.
    const std::pair<std::function<void()>, const char*> cycle[] =
        {
            {[] {
        FrogMoverEvents::OnJump.Raise({0, 0});
             },
             "Jump"},
            {[] {
        FrogMoverEvents::OnFall.Raise({0, 1});
             },
             "Fall"},
                                                        {[] {
        FrogLandDetectorEvents::OnLand.Raise({0, 2}, nullptr, false);
                                                         },
                                                         "Land"},
        {[] {
        FrogMoverEvents::OnJump.Raise({0, 2});
         },
         "Jump"},
        {[] {
        FrogMoverEvents::OnFall.Raise({0, 3});
         },
         "Fall"},
        {[] { FrogMoverEvents::OnFail.Raise(); }, "Fail"},
        };
    for (const auto& [raise, state] : cycle) {
        raise();
        t.engine.Frame(Dt);
        EXPECT_EQ(t.animator->CurrentState(), state);
    }
}

TEST(FrogAnimator, AnInactiveFrogNoLongerListens) {
    FrogScene t;
    t.frogAnimator->Owner().SetActive(false);
    // Counts cannot be negative, so a sum of 0 means that none of the four events has a listener
    // left. The events are shared rather than owned by the scene, so a listener from elsewhere
    // would show up here as well.
    EXPECT_EQ(FrogMoverEvents::OnJump.Count() + FrogMoverEvents::OnFall.Count() + FrogMoverEvents::OnFail.Count() +
                  FrogLandDetectorEvents::OnLand.Count(),
              0u);
    // Activating the object must subscribe again; otherwise the jump below would leave the
    // Animator where it was.
    t.frogAnimator->Owner().SetActive(true);
    FrogMoverEvents::OnJump.Raise({0, 0});
    t.engine.Frame(Dt);
    EXPECT_TRUE(t.animator->IsInState("Jump"));
}

}  // namespace
