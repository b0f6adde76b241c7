/*
 * Checks how CrosshairColor drives a sprite's colour: events move the alpha, direct calls move the
 * tint. CrosshairScene builds a one-object scene, and a test then raises an event or calls the
 * component, runs frames and reads the sprite's Color. Frame-exact expectations come from Eased,
 * which repeats the same damping outside the engine. The other tests bound the colour partway and
 * at rest, since their point is that nothing jumps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/MathOps.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameEvents.h"
#include "game/player/CrosshairColor.h"

namespace {

// The same value goes to Frame and to SmoothDamp in Eased; if the two differed, the frame-by-frame
// comparison would drift apart.
constexpr double Dt = 1.0 / 60.0;
const AimedPath Aim = MakePath({{1.0f, 4.0f}});

// The two raw pointers are borrowed: the scene's object owns the components, and the builder fills
// the pointers in during LoadSceneNow.
struct CrosshairScene {
    engine::Engine engine;
    engine::SpriteRenderer* sprite = nullptr;
    CrosshairColor* crosshair = nullptr;

    explicit CrosshairScene(float startAlpha = 0.0f) {
        engine.RegisterScene("t", [this, startAlpha](engine::Scene& s) {
            auto& o = s.CreateObject("Crosshair");
            auto r = std::make_unique<engine::SpriteRenderer>();
            // White leaves all three tint channels at 1, so a later drop in green or blue can come
            // only from the tint.
            r->Color = engine::Color(1, 1, 1, startAlpha);
            sprite = static_cast<engine::SpriteRenderer*>(&o.Attach(std::move(r), false));
            crosshair = static_cast<CrosshairColor*>(&o.Attach(std::make_unique<CrosshairColor>(), false));
        });
        engine.LoadSceneNow("t");
    }
    void Reset() { VevevodMoverEvents::OnReset.Raise(Aim, {0.0f, 0.0f}); }
    void Target() { VevevodMoverEvents::OnTarget.Raise(Aim, 0.5f); }
};

// The alpha a drawer follows, frame by frame, easing from `from` toward `target` in 0.1 s.
std::vector<float> Eased(float from, float target, float smoothTime, int frames) {
    std::vector<float> out;
    // The velocity starts at zero and carries over between iterations. The expected values
    // therefore fit only a fade that begins from rest.
    float v = 0.0f, a = from;
    for (int i = 0; i < frames; ++i) out.push_back(a = engine::math::SmoothDamp(a, target, v, smoothTime, Dt));
    return out;
}

TEST(CrosshairColor, FadesOutFromCreationInAtEachAimOutAtEachTarget) {
    CrosshairScene t(1.0f);
    for (float expected : Eased(1.0f, 0.0f, 0.1f, 6)) {
        t.engine.Frame(Dt);
        EXPECT_NEAR(t.sprite->Color.a, expected, 1e-5f) << "fades toward invisible from creation";
    }
    // Ten smooth times let the fade and its velocity die out, so the next comparison can again
    // start from zero velocity.
    t.engine.Advance(1.0);
    t.Reset();
    // The range expression is evaluated once, before the first Frame, so the expected curve starts
    // from the alpha held at the reset.
    for (float expected : Eased(t.sprite->Color.a, 1.0f, 0.1f, 6)) {
        t.engine.Frame(Dt);
        EXPECT_NEAR(t.sprite->Color.a, expected, 1e-5f) << "in at a new aim, smooth time 0.1 s";
    }
    t.engine.Advance(1.0);
    EXPECT_NEAR(t.sprite->Color.a, 1.0f, 1e-3f);
    t.Target();
    t.engine.Advance(1.0);
    EXPECT_NEAR(t.sprite->Color.a, 0.0f, 1e-3f);
}

TEST(CrosshairColor, ATargetSoonAfterAnAimFadesOutFromThePartlyShownCrosshair) {
    CrosshairScene t;
    t.Reset();
    // Half the 0.1 s smooth time, which leaves the alpha clearly between hidden and shown.
    t.engine.Advance(0.05);
    const float reached = t.sprite->Color.a;
    EXPECT_GT(reached, 0.05f);
    EXPECT_LT(reached, 0.95f);
    t.Target();
    // Peak starts at the reached value and is checked against 0.95, so the alpha may still rise a
    // little after the turn.
    float peak = reached, last = reached;
    for (int i = 0; i < 60; ++i) {
        t.engine.Frame(Dt);
        peak = std::max(peak, t.sprite->Color.a);
        last = t.sprite->Color.a;
    }
    EXPECT_LT(peak, 0.95f) << "never fully shown: the fade turns where it was";
    EXPECT_LT(last, 0.01f);
}

TEST(CrosshairColor, AnAlphaSetElsewhereIsEasedFromWhereItIs) {
    CrosshairScene t;
    t.Reset();
    t.engine.Advance(1.0);
    t.sprite->Color.a = 0.25f;  // another component dimmed it
    t.engine.Frame(Dt);
    EXPECT_GT(t.sprite->Color.a, 0.25f);
    // Easing from a privately kept alpha would write about 1 here; reading the sprite's 0.25 gives
    // a small step up.
    EXPECT_LT(t.sprite->Color.a, 0.6f) << "no jump back to the shown alpha";
}

TEST(CrosshairColor, DramaticTintsTowardRedAndNormalTurnsBackSmoothly) {
    CrosshairScene t;
    t.Reset();
    t.crosshair->Dramatic();
    t.engine.Advance(0.1);
    const engine::Color partway = t.sprite->Color;
    // White and red share a red channel of 1, so the tint shows only in green and blue, which move
    // together.
    EXPECT_FLOAT_EQ(partway.r, 1.0f);
    EXPECT_LT(partway.g, 0.95f) << "on its way to red";
    EXPECT_GT(partway.g, 0.2f) << "but not there in a third of the smooth time";
    EXPECT_FLOAT_EQ(partway.b, partway.g);

    t.crosshair->Normal();
    float last = partway.g;
    float largestStep = 0.0f;
    for (int i = 0; i < 120; ++i) {
        t.engine.Frame(Dt);
        // The first difference is taken from the partway green, so a jump in the very first frame
        // after Normal counts too.
        largestStep = std::max(largestStep, std::abs(t.sprite->Color.g - last));
        last = t.sprite->Color.g;
    }
    EXPECT_LT(largestStep, 0.08f) << "no jump when the tint turns back";
    EXPECT_NEAR(last, 1.0f, 1e-3f) << "back to white";

    t.crosshair->Dramatic();
    t.engine.Advance(3.0);
    EXPECT_NEAR(t.sprite->Color.g, 0.0f, 1e-3f);
    EXPECT_NEAR(t.sprite->Color.b, 0.0f, 1e-3f);
    EXPECT_NEAR(t.sprite->Color.a, 1.0f, 1e-3f) << "the tint leaves the fade alone";
}

TEST(CrosshairColor, StandsStillWhileTheGameIsFrozen) {
    CrosshairScene t;
    t.Reset();
    t.crosshair->Dramatic();
    t.engine.Advance(0.05);
    const engine::Color before = t.sprite->Color;
    engine::Time::SetTimeScale(0.0f);
    t.engine.Advance(1.0);
    // Exact equality: even a tiny step of either easing during the frozen second would fail.
    EXPECT_EQ(t.sprite->Color, before);
    engine::Time::SetTimeScale(1.0f);
    t.engine.Advance(1.0);
    EXPECT_NEAR(t.sprite->Color.a, 1.0f, 1e-3f) << "the easings go on where they stood";
}

}  // namespace
