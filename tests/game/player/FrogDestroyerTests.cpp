/*
 * Raises the run-over event on a frog nested under a rotated parent and checks what remains: an
 * inactive frog and one explosion standing free in the scene. The fixture builds the scene from
 * JSON and runs one frame before a test raises anything. Tests move the frog through its body and
 * drive it through the static game events. Explosions are then found by object name, so the copy
 * has to keep its template's name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/events/Event.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameEvents.h"
#include "game/player/FrogAnimator.h"
#include "game/player/FrogDestroyer.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr double Dt = 1.0 / 60.0;

// The frog with its body, animation and destroyer; the explosion is a template.
constexpr const char* FrogScene = R"({"scene": "t", "objects": [
  {"name": "World", "rotation": 30, "children": [
    {"name": "Frog", "rotation": 15, "components": [
      {"type": "Rigidbody2D", "Type": "Kinematic"},
      {"type": "FrogDestroyer", "ExplosionTemplate": "$Explosion", "ExplodeDeltaY": 0.75},
      {"type": "Animator", "States": {"Idle": {"entry": true, "length": 1}, "Fail": {"length": 1},
                                      "*": {"on": {"fail": "Fail"}}}},
      {"type": "FrogAnimator"}]}]}],
  "templates": [{"name": "Explosion", "position": [9, 9]}]
})";

struct Frog {
    engine::Engine engine;
    Frog() {
        auto file = engine::SceneFile::Parse(FrogScene, "fixture");
        // The lambda holds its own share of the parsed file, which keeps it alive for as long as
        // the scene's builder is registered, well past the end of this constructor.
        engine.RegisterScene("t", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("t");
        engine.Frame(Dt);
    }
    engine::SceneObject& Object() { return *engine.ActiveScene().Find("World/Frog"); }
    // Collects plain pointers to objects that the scene owns, so they are to be used before the
    // scene drops those objects.
    std::vector<engine::SceneObject*> Explosions() {
        std::vector<engine::SceneObject*> out;
        for (auto& o : engine.ActiveScene().Objects())
            if (o->Name() == "Explosion") out.push_back(o.get());
        return out;
    }
};

TEST(FrogDestroyer, RunOverLeavesOneExplosionAboveTheFrogAndDeactivatesIt) {
    Frog f;
    f.Object().GetComponent<engine::Rigidbody2D>()->SetPosition({1.5f, -4.0f});
    int otherListeners = 0;
    // Subscribed after the frog's own components, so its count shows that deactivating the frog in
    // the middle of the raise does not cut the raise short.
    engine::Listener<> later{RunOverTriggerEvents::OnRunOver, [&] { ++otherListeners; }};

    RunOverTriggerEvents::OnRunOver.Raise();
    EXPECT_FALSE(f.Object().ActiveSelf());
    EXPECT_EQ(otherListeners, 1) << "the raise goes on to the game-over screen, sound, music";
    EXPECT_EQ(FrogMoverEvents::OnFail.Count() + FrogMoverEvents::OnJump.Count(), 0u)
        << "the frog's components left their events";

    RunOverTriggerEvents::OnRunOver.Raise();
    f.engine.Advance(0.5);
    const auto explosions = f.Explosions();
    ASSERT_EQ(explosions.size(), 1u) << "a second run-over finds no frog to explode";
    engine::Transform& boom = explosions[0]->GetTransform();
    // The frog's body is at y = -4 and ExplodeDeltaY is 0.75, giving -3.25. The template's own
    // position (9, 9) plays no part, and the offset runs along the world's y although the frog was
    // built at 30 + 15 = 45 degrees.
    EXPECT_EQ(boom.Position(), Vector3(1.5f, -3.25f, 0.0f));
    EXPECT_NEAR(boom.Rotation(), 0.0f, 1e-4f);
    EXPECT_EQ(boom.Parent(), nullptr) << "not the frog's: it stays when the frog goes";
    EXPECT_TRUE(explosions[0]->ActiveInHierarchy());
    EXPECT_NE(f.engine.ActiveScene().Find("World/Frog"), nullptr) << "the frog stays in the scene, inactive";
}

TEST(FrogDestroyer, AMissIsAnimatedBeforeTheFrogVanishes) {
    Frog f;
    FrogMoverEvents::OnFail.Raise();
    // The animator needs a frame to take up the fail trigger, so the state is read after it and
    // before the run-over deactivates the frog.
    f.engine.Frame(Dt);
    EXPECT_TRUE(f.Object().GetComponent<engine::Animator>()->IsInState("Fail"));
    RunOverTriggerEvents::OnRunOver.Raise();
    EXPECT_FALSE(f.Object().ActiveSelf());
    EXPECT_EQ(f.Explosions().size(), 1u);
}

}  // namespace
