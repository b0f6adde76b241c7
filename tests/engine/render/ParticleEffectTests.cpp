/*
 * Follows a particle effect through its run: the burst on activation, motion, fading, the end, a
 * replay and the removal of its object. Effect builds an object whose spreads are zero and whose
 * speeds are equal, so its particles move alike and front() can stand for them all. Time moves on
 * either through Simulate on the component itself or through engine.Advance, which obeys the time
 * scale.
 */
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderFixture.h"

namespace frogtest {
namespace {

class ParticleEffectTest : public RenderTest {};

// extra is pasted in behind the component's last field, so it must be empty or begin with a comma.
const std::string Effect(const std::string& extra) {
    return R"({"name":"Fx","position":[1,2],"components":[{"type":"ParticleEffect","Count":8,"Lifetime":1,"LifetimeSpread":0,"MinSpeed":2,"MaxSpeed":2,"Direction":0,"Spread":0)" +
           extra + "}]}";
}

TEST_F(ParticleEffectTest, BurstMovesFallsFadesAndEnds) {
    Load(Effect(R"(,"Gravity":4,"StartColor":[0,0,0,1],"StartSize":0.4,"EndSize":0.2)"));
    auto& fx = Get<engine::ParticleEffect>("Fx");
    ASSERT_EQ(fx.Particles().size(), 8u);  // the burst comes when the object is enabled
    fx.Simulate(0.5f);
    const auto& p = fx.Particles().front();
    EXPECT_NEAR(p.position.x, 2.0f, 1e-4f);   // 1 + 2 units/s x 0.5 s
    EXPECT_LT(p.position.y, 2.0f);            // pulled down
    EXPECT_NEAR(p.velocity.y, -2.0f, 1e-4f);  // 4 units/s² x 0.5 s
    const engine::Color c = fx.ColorOf(p);
    EXPECT_EQ(c.r, 0.0f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);  // opaque black start colour, half faded
    // Half of the 1 s life is over, so the size is halfway from 0.4 to 0.2.
    EXPECT_NEAR(fx.SizeOf(p), 0.3f, 1e-4f);
    EXPECT_TRUE(fx.IsPlaying());
    // 0.5 + 0.51 = 1.01 s, just past the lifetime.
    fx.Simulate(0.51f);
    EXPECT_TRUE(fx.Particles().empty());
    EXPECT_FALSE(fx.IsPlaying());
}

TEST_F(ParticleEffectTest, DeactivatingAndActivatingReplaysFromTheStart) {
    Load(Effect(""));
    auto& fx = Get<engine::ParticleEffect>("Fx");
    engine.Advance(2.0);
    EXPECT_TRUE(fx.Particles().empty());
    Find("Fx").SetActive(false);
    Find("Fx").SetActive(true);
    EXPECT_EQ(fx.Particles().size(), 8u);
    // No time has passed since the new burst, so the particles are still at the object's own x.
    EXPECT_NEAR(fx.Particles().front().position.x, 1.0f, 1e-5f);
}

TEST_F(ParticleEffectTest, ParticlesStandStillAtTimeScaleZero) {
    Load(Effect(R"(,"Delay":0.5)"));
    auto& fx = Get<engine::ParticleEffect>("Fx");
    EXPECT_TRUE(fx.Particles().empty());
    // An effect waiting out its delay counts as playing although it has no particles.
    EXPECT_TRUE(fx.IsPlaying());
    engine::Time::SetTimeScale(0.0f);
    engine.Advance(3.0);
    EXPECT_TRUE(fx.Particles().empty());
    engine::Time::SetTimeScale(1.0f);
    engine.Advance(0.6);
    EXPECT_EQ(fx.Particles().size(), 8u);  // the delay ran on game time
}

// A copy of an effect template removes its whole object once every effect in it is done.
TEST_F(ParticleEffectTest, CopyOfATemplateRemovesItselfWhenDone) {
    Load(
        R"({"name":"Root"})", 108, 192,
        R"({"name":"Boom","components":[{"type":"ParticleEffect","Count":4,"Lifetime":0.5,"LifetimeSpread":0,"DestroyWhenDone":true}],
             "children":[{"name":"Sparks","components":[{"type":"ParticleEffect","Count":4,"Lifetime":1.0,"LifetimeSpread":0}]}]})");
    const std::size_t before = engine.LiveObjectCount();
    engine::Ref<engine::SceneObject> copy = &file->GetTemplate("Boom").Instantiate({0, 0, 0});
    EXPECT_EQ(engine.LiveObjectCount(), before + 2);
    engine.Advance(0.75);
    EXPECT_TRUE(copy);  // its own burst is over, the sparks below are not
    // 1.25 s in all: the sparks ended at 1.0 s, and the flag on Boom alone removes both objects.
    engine.Advance(0.5);
    EXPECT_FALSE(copy);
    EXPECT_EQ(engine.LiveObjectCount(), before);
}

TEST_F(ParticleEffectTest, EffectsWithoutTheFlagStay) {
    Load(Effect(""));
    engine::Ref<engine::SceneObject> fx = &Find("Fx");
    engine.Advance(2.0);
    EXPECT_TRUE(fx);
}

TEST_F(ParticleEffectTest, ParticlesAreDrawnInTheirStartColour) {
    // The particle starts at the centre without speed, 2 units or 20 pixels wide; with Fade off
    // its red stays full until its 5 s are over.
    Load(
        std::string(BlueCamera) + "," +
        R"({"name":"Fx","components":[{"type":"ParticleEffect","Count":1,"MinSpeed":0,"MaxSpeed":0,"StartSize":2,"EndSize":2,"Fade":false,"StartColor":[1,0,0,1],"Lifetime":5}]})");
    EXPECT_TRUE(Near(Pixel(54, 96), Red));
    engine.Advance(6.0);
    EXPECT_TRUE(Near(Pixel(54, 96), Blue));
}

}  // namespace
}  // namespace frogtest
