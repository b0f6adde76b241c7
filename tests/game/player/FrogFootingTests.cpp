// On the real game scene, the frog's picture stands on the platform it landed on, through the landing
// squash and at rest, and the contact smoke rises from its feet, not from its face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/events/Event.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayedGame.h"

namespace {

using engine::Vector2;

float SpriteBottom(engine::SceneObject& o) {
    const auto* sprite = o.GetComponent<engine::SpriteRenderer>();
    return o.GetTransform().Position().y - 0.5f * sprite->LocalSize().y * o.GetTransform().LossyScale().y;
}

float SpriteTop(engine::SceneObject& o) {
    const auto* sprite = o.GetComponent<engine::SpriteRenderer>();
    return o.GetTransform().Position().y + 0.5f * sprite->LocalSize().y * o.GetTransform().LossyScale().y;
}

TEST(FrogFooting, TheFrogStandsOnTheGrassAndTheSmokeRisesFromItsFeet) {
    played::PlayedGame game(app::BotKind::Perfect, 3);
    // Each level is a new load of the scene: everything is found again in the frame it is used.
    auto frogNow = [&] { return game.Scene().Find("Frog"); };
    engine::Ref<engine::SceneObject> standingOn = game.Scene().Find("Ground");
    bool contact = false;
    float contactFeet = 0.0f;
    engine::Listener<Vector2, engine::SceneObject*, bool> land{
        FrogLandDetectorEvents::OnLand, [&](auto&, engine::SceneObject* const& p, auto&) { standingOn = p; }};
    engine::Listener<Vector2> jump{FrogMoverEvents::OnJump, [&](auto&) { standingOn = nullptr; }};
    engine::Listener<Vector2, engine::SceneObject*, bool> touch{FrogLandDetectorEvents::OnContact,
                                                                [&](auto&, auto&, auto&) {
        contact = true;
        contactFeet = frogNow()->GetComponent<engine::BoxCollider2D>()->GetBounds().Min().y;
                                                                }};

    // The feet above the grass line (the top of the platform's middle piece), at their highest and
    // their lowest: they may press into its dark edge, never float above it.
    float highest = -1e9f, lowest = 1e9f;
    std::string worst;
    int standingFrames = 0, smokes = 0;
    for (int frame = 0; frame < 40 * 60; ++frame) {
        game.Step();
        engine::SceneObject* frog = frogNow();
        if (standingOn && !standingOn->IsDestroyPending()) {
            engine::SceneObject& figure = frog->GetTransform().Find("Figure")->Owner();
            const float gap =
                SpriteBottom(figure) - SpriteTop(standingOn->GetTransform().Find("Look")->Find("Middle")->Owner());
            ++standingFrames;
            if (gap > highest)
                worst =
                    "frame " + std::to_string(frame) + " in " + frog->GetComponent<engine::Animator>()->CurrentState();
            highest = std::max(highest, gap);
            lowest = std::min(lowest, gap);
        }
        if (contact) {
            contact = false;
            // The smoke copy made at this contact: the newest child of the smoke's parent.
            const auto& copies = game.Scene().Find("ContactSmoke")->GetTransform().Children();
            ASSERT_FALSE(copies.empty());
            float puff = 1e9f;
            for (engine::ParticleEffect* e : copies.back()->Owner().GetComponentsInChildren<engine::ParticleEffect>())
                for (const auto& p : e->Particles()) puff = std::min(puff, p.position.y);
            ASSERT_LT(puff, 1e9f) << "the smoke puffs at contact";
            EXPECT_NEAR(puff, contactFeet, 0.06f) << "the smoke starts at the feet";
            ++smokes;
        }
    }
    ASSERT_GT(standingFrames, 0);
    ASSERT_GT(smokes, 0);
    // A pixel at 1080 x 1920 is 1/150 of a unit.
    EXPECT_LE(highest, 0.3f / 150.0f) << "feet above the grass by " << highest << " at " << worst;
    EXPECT_GE(lowest, -3.0f / 150.0f) << "feet sunk into the grass by " << -lowest;
}

}  // namespace
