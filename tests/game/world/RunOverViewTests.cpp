// On the real game scene, a miss ends in an explosion the player sees: drawn frame by frame after the
// run-over, the explosion's own pixels are in the picture; the burst grows, then fades into smoke.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/events/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayedGame.h"

namespace {

// Pixels of the picture that change when the sprite is left out.
int PixelsOf(engine::Renderer& renderer, engine::SpriteRenderer& sprite) {
    // Both pictures are drawn with no game step between them, so the sprite is the one thing that
    // differs.
    renderer.DrawFrame();
    const engine::PixelBuffer with = renderer.ReadPixels();
    sprite.SetEnabled(false);
    renderer.DrawFrame();
    const engine::PixelBuffer without = renderer.ReadPixels();
    // Switched back on before returning, because the caller goes on playing and measuring the same
    // sprite.
    sprite.SetEnabled(true);
    int differing = 0;
    for (std::size_t i = 0; i + 3 < with.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(with.rgba[i + c]) - int(without.rgba[i + c])) > 8) {
                // A pixel counts once, however many of its colour channels differ. A difference of
                // 8 is still ignored, 9 counts, and alpha is not compared.
                ++differing;
                break;
            }
    return differing;
}

class RunOverInView : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(RunOverInView, TheExplosionIsDrawnInTheView) {
    bool runOver = false;
    engine::Listener<> onRunOver{RunOverTriggerEvents::OnRunOver, [&] { runOver = true; }};
    played::PlayedGame game(app::BotKind::Random, GetParam());
    auto renderer = engine::Renderer::CreateHeadless(540, 960);
    game.engine.AddService(renderer.get());
    struct Unhook {
        played::PlayedGame& g;
        engine::Renderer* r;
        ~Unhook() { g.engine.RemoveService(r); }
    } unhook{game, renderer.get()};

    for (int frame = 0; frame < 60 * 120 && !runOver; ++frame) game.Step();
    ASSERT_TRUE(runOver) << "the random taps miss within two minutes";
    engine::SceneObject* explosion = game.Scene().Find("Explosion");
    ASSERT_NE(explosion, nullptr);
    auto* sprite = explosion->GetComponent<engine::SpriteRenderer>();

    const char* shots = std::getenv("FROG_SHOTS_DIR");  // to look at the sequence by eye
    int shown = 0, first = 0, largest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        if (shots) renderer->Screenshot(std::string(shots) + "/runover-" + std::to_string(frame) + ".png");
        const int pixels = PixelsOf(*renderer, *sprite);
        if (frame == 0) {
            EXPECT_GE(pixels, 2000) << "the explosion shows at once where the frog was";
            first = pixels;
        }
        largest = std::max(largest, pixels);
        shown += pixels > 0;
        game.Step();
    }
    EXPECT_EQ(shown, 30) << "the explosion stays in the picture";
    EXPECT_GE(largest, first * 3 / 2) << "the burst grows";
    // Then it fades away, leaving its smoke, before the game-over panel comes over it.
    for (int frame = 30; frame < 75; ++frame) game.Step();
    EXPECT_EQ(PixelsOf(*renderer, *sprite), 0) << "the burst still stands 1.25 s after the run-over";
    int smoke = 0;
    for (auto* p : explosion->GetComponentsInChildren<engine::ParticleEffect>()) smoke += p->IsPlaying();
    EXPECT_GE(smoke, 1) << "nothing of the explosion goes on";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RunOverInView, ::testing::Values(std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{5}),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
