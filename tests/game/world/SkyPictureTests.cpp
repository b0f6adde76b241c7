// On the real game scene, the backdrop's skies drawn as coloured triangles (as the accelerated
// window draws them) give the picture that the stretched copies give, as the frog climbs through
// the levels' skies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/render/Renderer.h"
#include "game/core/PlayedGame.h"

namespace {

TEST(SkyPicture, TrianglesDrawWhatTheCopiesDraw) {
    played::PlayedGame game(app::BotKind::Perfect, 3);
    auto copied = engine::Renderer::CreateHeadless(270, 480);
    auto drawn = engine::Renderer::CreateHeadless(270, 480);
    drawn->SetGradientsAsGeometry(true);
    struct Unhook {
        played::PlayedGame& g;
        engine::Renderer* r;
        ~Unhook() { g.engine.RemoveService(r); }
    } unhook{game, drawn.get()};
    game.engine.AddService(drawn.get());  // the one the UI lays itself out for

    int frames = 0;
    for (int second : {0, 3, 12, 40}) {
        for (; frames < second * 60; ++frames) game.Step();
        copied->DrawFrame();
        drawn->DrawFrame();
        const engine::PixelBuffer a = copied->ReadPixels(), b = drawn->ReadPixels();
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        int most = 0;
        long off = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i) {
            const int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
            most = std::max(most, d);
            off += d > 2;
        }
        EXPECT_LE(off, 0) << "channels off by more than 2 at " << second << " s (most " << most << ")";
    }
    EXPECT_LT(drawn->TexturesMade(), copied->TexturesMade()) << "the skies are drawn without their textures";
}

}  // namespace
