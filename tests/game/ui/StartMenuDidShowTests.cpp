/*
 * Checks that the kept flag survives reloads of its scene as one instance, and that a reload asked
 * for during a frame waits for that frame's end. Both tests build the same small scene in code and
 * ask through NewGameBtn. They then run Engine::Frame, which carries the reload out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "game/ui/NewGameBtn.h"
#include "game/ui/StartMenuDidShow.h"

using io::tavlo::startmenu::StartMenuDidShow;

namespace {

// The game scene as far as the reload goes: the kept flag (under a parent, as an editor may
// leave it) and the new-game control.
void BuildGame(engine::Scene& s) {
    auto& holder = s.CreateObject("Menus");
    s.CreateObject("DidShow", &holder).Attach(std::make_unique<StartMenuDidShow>(), false);
    s.CreateObject("NewGame").Attach(std::make_unique<NewGameBtn>(), false);
}

TEST(StartMenuDidShow, SurvivesReloadsAsTheOneInstance) {
    engine::Engine engine;
    engine.RegisterScene("game", BuildGame);
    engine.LoadSceneNow("game");
    StartMenuDidShow* kept = StartMenuDidShow::Instance.Get();
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->DidShow);
    EXPECT_EQ(kept->GetTransform().Parent(), nullptr) << "detached, so it can be kept";
    kept->DidShow = true;

    // The second pass reloads a scene that itself came from a reload, so the kept object has to
    // win over a fresh copy twice.
    for (int reload = 0; reload < 2; ++reload) {
        engine.ActiveScene().FindObjectOfType<NewGameBtn>()->ReloadScene();
        engine.Frame(1.0 / 60.0);
        EXPECT_EQ(StartMenuDidShow::Instance.Get(), kept);
        EXPECT_TRUE(kept->DidShow);
        EXPECT_EQ(engine.FindObjectsOfType<StartMenuDidShow>(true).size(), 1u) << "the new copy removed itself";
        EXPECT_EQ(engine.ActiveScene().Find("Menus/DidShow"), nullptr);
    }
}

TEST(NewGameBtn, ReloadAskedInAFrameHappensAtItsEnd) {
    engine::Engine engine;
    engine.RegisterScene("game", BuildGame);
    engine.LoadSceneNow("game");
    // Member functions of a local struct can't use the test's automatic variables, but can use a
    // static one. It keeps its value when the test repeats in one process, hence the reset.
    static std::uint64_t loadsSeen;  // outlives the scene the presser is in
    loadsSeen = 0;
    struct PressInFrame : engine::Component {
        void EveryFrame() override {
            GetComponent<NewGameBtn>()->ReloadScene();
            loadsSeen = engine::Engine::Current().SceneLoadCount();
        }
    };
    auto& button = *engine.ActiveScene().FindObjectOfType<NewGameBtn>();
    button.Owner().AddComponent<PressInFrame>();
    // Taken after the first load, so the reload alone may add to it.
    const std::uint64_t loads = engine.SceneLoadCount();
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(loadsSeen, loads) << "not during the frame";
    EXPECT_EQ(engine.SceneLoadCount(), loads + 1);
    EXPECT_EQ(engine.ActiveScene().Name(), "game");
}

}  // namespace
