// On the real game scene, the captions stay on one line inside their boxes, the HUD's level caption
// up to the highest level the game plays: a caption that wraps spills out of its plate.
#include <gtest/gtest.h>

#include <string>

#include <SDL.h>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/LevelTracker.h"
#include "game/ui/StartLevelText.h"

namespace {

struct CaptionCase {
    const char* name;
    const char* object;  // path of the text in the game scene
    std::string text;    // the longest text it shows
};

class CaptionFit : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionFit, StaysOnOneLineInsideItsBox) {
    engine::Engine engine;
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    engine.LoadSceneNow("game");
    engine::SceneObject* o = engine.ActiveScene().Find(GetParam().object);
    ASSERT_TRUE(o) << GetParam().object;
    const auto* text = o->GetComponent<engine::Text>();
    const auto* box = o->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(text && box);

    // Drawn at 1080 x 1920: a canvas unit is a pixel.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    {
        engine::TextureCache cache(r);
        const int px = static_cast<int>(text->FontSize);
        const int wrap = static_cast<int>(box->Size.x);
        const engine::TextureView line = cache.Text("LEVEL", px, text->Bold, wrap, 1);
        const engine::TextureView longest = cache.Text(GetParam().text, px, text->Bold, wrap, 1);
        ASSERT_TRUE(line.texture && longest.texture) << "a font is installed";
        EXPECT_EQ(longest.height, line.height) << "'" << GetParam().text << "' wraps in a box " << wrap << " wide";
        EXPECT_LE(longest.width, wrap);
        EXPECT_LE(longest.height, static_cast<int>(box->Size.y));
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

INSTANTIATE_TEST_SUITE_P(
    Scene, CaptionFit,
    ::testing::Values(CaptionCase{"LevelAtTheBound", "Canvas/Hud/ProgressBar/Plate/Caption",
                                  StartLevelText::Caption(LevelTracker::MaxLevel)},
                      CaptionCase{"NextLevel", "Canvas/GameOver/Panel/NewGameCaption", "next level"},
                      CaptionCase{"TryAgain", "Canvas/GameOver/Panel/NewGameCaption", "try again"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
