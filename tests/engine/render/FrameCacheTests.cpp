#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/SceneFile.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace frogtest {
namespace {

// A backdrop over the whole picture, a sprite in the middle, a moving one on top and a text.
std::string StillAndMoving() {
    return std::string(BlueCamera) + "," + Square("Backdrop", 0, 0, 30, "[0.2,0.6,0.3,1]", -10) + "," +
           Square("Middle", -2, 2, 3, "[1,0,0,0.6]", 0) + "," + Square("Mover", 2, -2, 2, "[1,1,0,1]", 5) +
           R"(,{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
              {"name":"Words","position":[0,700],"components":[{"type":"RectTransform","Size":[900,150]},
               {"type":"Text","Text":"LEVEL 1","FontSize":120,"Bold":true}]}]})";
}

// Each step changes the scene (or not) and says how many calls of the frame after it are made
// rather than copied from the kept texture.
struct Step {
    const char* what;
    std::function<void()> change;
    std::size_t made;
};

class FrameCacheTest : public RenderTest {
protected:
    // A second renderer that always draws in full, as the picture to compare with.
    engine::PixelBuffer DrawnInFull() {
        auto full = engine::Renderer::CreateHeadless(renderer->Width(), renderer->Height());
        full->SetKeepStillPart(false);
        full->DrawFrame();
        return full->ReadPixels();
    }
    engine::PixelBuffer Frame() {
        renderer->DrawFrame();
        return renderer->ReadPixels();
    }
};

TEST_F(FrameCacheTest, KeptFramesHaveExactlyThePixelsOfFullOnesWhateverChanges) {
    Load(StillAndMoving(), 216, 384);
    const auto move = [this](const char* path, float dx) {
        return [=, this] {
            auto& tr = Find(path).GetTransform();
            tr.SetLocalPosition(tr.LocalPosition() + engine::Vector3{dx, 0.0f, 0.0f});
        };
    };
    const auto nothing = [] {};
    // The frame's calls: the clear, the backdrop, Middle, Mover, the text.
    const std::vector<Step> steps{
        {"first frame", nothing, 5},
        {"nothing moved: all of it is kept", nothing, 0},
        {"still nothing", nothing, 0},
        {"the top sprite moves: what is under it is kept anew", move("Mover", 0.5f), 2},
        {"it stands again: the kept part grows over it", nothing, 0},
        {"the text changes", [this] { Get<engine::Text>("Canvas/Words").SetText("LEVEL 2"); }, 1},
        {"the backdrop moves: the clear alone is not worth keeping", move("Backdrop", 0.3f), 5},
        {"the middle sprite fades", [this] { Get<engine::SpriteRenderer>("Middle").Color.a = 0.3f; }, 3},
        {"the middle sprite is switched off", [this] { Get<engine::SpriteRenderer>("Middle").SetEnabled(false); }, 2},
        {"all stands", nothing, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        const engine::PixelBuffer kept = Frame();
        EXPECT_TRUE(kept == DrawnInFull());
        EXPECT_EQ(renderer->CallsInFrame() - renderer->CallsKept(), s.made);
    }
}

// A backdrop, a sprite wholly under a UI panel (panel.svg, opaque inside its rounded corners), one
// at its edge and one that moves beside it.
std::string UnderAPanel() {
    return std::string(BlueCamera) + "," + Square("Backdrop", 0, 0, 30, "[0.2,0.6,0.3,1]", -10) + "," +
           Square("Under", 0, 0, 3, "[1,0,0,0.6]", 0) + "," + Square("Edge", 4.5f, 3, 4, "[1,1,0,1]", 1) + "," +
           Square("Mover", -3, -8, 2, "[1,0,1,1]", 5) +
           R"(,{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
              {"name":"Panel","components":[{"type":"RectTransform","Size":[900,1100]},{"type":"CanvasGroup"},
               {"type":"Image","Sprite":"sprites/panel.svg"}]}]})";
}

struct CoverStep {
    const char* what;
    std::function<void()> change;
    bool hides;  // calls are left out or cut around the panel
};

// What an opaque panel at full alpha paints over is not drawn under it, and not a pixel differs.
TEST_F(FrameCacheTest, AnOpaquePanelHidesWhatIsUnderItWithoutChangingAPixel) {
    Load(UnderAPanel(), 216, 384);
    const auto move = [this](const char* path, engine::Vector3 by) {
        return [=, this] {
            auto& tr = Find(path).GetTransform();
            tr.SetLocalPosition(tr.LocalPosition() + by);
        };
    };
    const auto alpha = [this](float a) { return [=, this] { Get<engine::CanvasGroup>("Canvas/Panel").Alpha = a; }; };
    const std::vector<CoverStep> steps{
        {"drawn in full: the backdrop is cut around the panel, the sprite under it left out", [] {}, true},
        {"the mover moves: the kept copy is cut around the panel", move("Mover", {0.5f, 0, 0}), true},
        {"the panel at half alpha hides nothing", alpha(0.5f), false},
        {"at full alpha again", alpha(1.0f), true},
        {"the panel moves over the edge sprite", move("Canvas/Panel", {120, 80, 0}), true},
        {"the sprite under it changes colour", [this] { Get<engine::SpriteRenderer>("Under").Color.g = 1.0f; }, true},
        {"the panel is switched off", [this] { Get<engine::Image>("Canvas/Panel").SetEnabled(false); }, false},
    };
    for (const CoverStep& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        const engine::PixelBuffer drawn = Frame();
        EXPECT_TRUE(drawn == DrawnInFull());
        EXPECT_EQ(renderer->CallsHidden() > 0, s.hides) << renderer->CallsHidden();
    }
}

TEST_F(FrameCacheTest, OnlyAPartWorthMoreThanTheCopyIsKept) {
    // The clear and a small square: less than a screenful and a half of drawing.
    Load(std::string(BlueCamera) + "," + Square("Small", 0, 0, 2, "[1,0,0,1]"));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(renderer->CallsInFrame(), 2u);
    EXPECT_EQ(renderer->CallsKept(), 0u);
}

// Whether the still part is kept depends on what its calls cost against the copy of the kept
// texture: a clear and plain colours count at the renderer's share of a textured copy.
TEST_F(FrameCacheTest, AStillPartIsKeptOnlyWhenItCostsMoreThanItsCopy) {
    struct Case {
        const char* what;
        double plainShare;
        bool gradients;  // the backdrops (one colour each) drawn as coloured triangles
        int backdrops;   // full-screen squares under the changing text
        std::size_t kept;
    };
    const Case cases[] = {
        {"the clear and a copy, counted in full", 1.0, false, 1, 2},
        {"the clear at a third and a copy: less than the copy and a half", 1.0 / 3.0, false, 1, 0},
        {"the clear and a plain backdrop, counted in full", 1.0, true, 1, 2},
        {"the clear and a plain backdrop at a third each", 1.0 / 3.0, true, 1, 0},
        {"the clear at a third and two copies", 1.0 / 3.0, false, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string scene = std::string(BlueCamera) + "," + Square("Back0", 0, 0, 30, "[0.2,0.6,0.3,1]", -10);
        if (c.backdrops > 1) scene += "," + Square("Back1", 0, 0, 30, "[0.9,0.1,0.3,0.5]", -9);
        scene += R"(,{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
              {"name":"Words","components":[{"type":"RectTransform","Size":[900,150]},
               {"type":"Text","Text":"0","FontSize":120,"Bold":true}]}]})";
        Load(scene, 216, 384);
        renderer->SetPlainColourShare(c.plainShare);
        renderer->SetGradientsAsGeometry(c.gradients);
        for (int i = 1; i <= 4; ++i) {
            Get<engine::Text>("Canvas/Words").SetText(std::to_string(i));
            const engine::PixelBuffer drawn = Frame();
            auto full = engine::Renderer::CreateHeadless(renderer->Width(), renderer->Height());
            full->SetKeepStillPart(false);
            full->SetGradientsAsGeometry(c.gradients);
            full->DrawFrame();
            EXPECT_TRUE(drawn == full->ReadPixels()) << "frame " << i;
        }
        EXPECT_EQ(renderer->CallsInFrame(), static_cast<std::size_t>(c.backdrops) + 2u);
        EXPECT_EQ(renderer->CallsKept(), c.kept);
    }
}

TEST_F(FrameCacheTest, SwitchedOffEveryCallIsMade) {
    Load(StillAndMoving());
    renderer->SetKeepStillPart(false);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(renderer->CallsKept(), 0u);
    renderer->SetKeepStillPart(true);
    for (int i = 0; i < 2; ++i) Frame();
    EXPECT_EQ(renderer->CallsKept(), renderer->CallsInFrame());
}

TEST_F(FrameCacheTest, TheStartMenuOfTheGameSceneStandsInOneCopy) {
    engine::TouchService touches(engine);
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    engine.LoadSceneNow("game");
    MakeRenderer(270, 480);
    engine.Advance(1.0);  // the menu has settled
    Frame();
    Frame();
    const engine::PixelBuffer kept = Frame();
    EXPECT_GT(renderer->CallsInFrame(), 10u);
    EXPECT_EQ(renderer->CallsKept(), renderer->CallsInFrame());
    EXPECT_TRUE(kept == DrawnInFull());
}

// A window frame that makes the calls of the one it shows is neither drawn nor presented, unless
// the window was uncovered, resized or shown again meanwhile, the GPU lost the target textures, or
// something else was drawn in between.
TEST_F(FrameCacheTest, AWindowShowingTheFrameAlreadyIsNotDrawnAgain) {
    Load(StillAndMoving());
    engine::Window window;
    window.Open({.width = 108, .height = 192, .pauseWhenInactive = false});
    auto windowed = engine::Renderer::CreateWindowed(window, {.backend = engine::RenderBackend::Software});
    const auto render = [&] {
        SDL_PumpEvents();  // how the window's loop hears of an exposure
        const auto drawn = windowed->FramesDrawn();
        windowed->Render();
        return windowed->FramesDrawn() > drawn;
    };
    const auto windowEvent = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window.Handle());
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    EXPECT_TRUE(render());
    EXPECT_FALSE(render());
    EXPECT_FALSE(render());
    EXPECT_EQ(windowed->FramesReused(), 2u);
    EXPECT_EQ(windowed->CallsKept(), windowed->CallsInFrame());
    Get<engine::SpriteRenderer>("Mover").Color.g = 0.5f;
    EXPECT_TRUE(render());
    EXPECT_FALSE(render());
    for (Uint8 what : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_SHOWN}) {
        windowEvent(what);
        EXPECT_TRUE(render()) << int(what);
        EXPECT_FALSE(render()) << int(what);
    }
    for (Uint32 lost : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
        SDL_Event e{};
        e.type = lost;
        SDL_PushEvent(&e);
        EXPECT_TRUE(render()) << lost;
        EXPECT_EQ(windowed->CallsKept(), 0u) << "the kept texture lost its pixels";
        EXPECT_FALSE(render()) << lost;
    }
    windowed->DrawFrame();  // drawn, not shown
    EXPECT_TRUE(render());
    windowed->SetKeepStillPart(false);
    EXPECT_TRUE(render());
    EXPECT_TRUE(render());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Every field of a call that changes its pixels ends the common part of two lists there.
TEST(DrawListTest, AnyChangeOfACallEndsTheCommonPart) {
    auto* tex = reinterpret_cast<SDL_Texture*>(0x1000);
    const engine::TextureView a{tex, 8, 8, false, 1}, b{tex, 8, 8, false, 2};
    const SDL_Rect clip{0, 0, 50, 50}, otherClip{1, 0, 50, 50}, src{0, 0, 4, 4};
    const SDL_FRect dst{1, 2, 3, 4};
    const SDL_Vertex tri[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                               {{5, 0}, {255, 255, 255, 255}, {1, 0}},
                               {{0, 5}, {255, 255, 255, 255}, {0, 1}}};
    const int idx[3] = {0, 1, 2};
    // The base list: a clear, a copy, a copy with a source, a fill, a triangle; each case changes call 2.
    using Build = std::function<void(engine::DrawList&)>;
    struct Case {
        const char* what;
        Build second;
    };
    const Build same = [&](engine::DrawList& l) { l.Copy(a, nullptr, dst, 0.0, SDL_FLIP_NONE, {255, 0, 0, 255}); };
    const std::vector<Case> cases{
        {"colour",
         [&](auto& l) {
        l.Copy(a, nullptr, dst, 0.0, SDL_FLIP_NONE, {254, 0, 0, 255});
         }},
        {"alpha",
         [&](auto& l) {
        l.Copy(a, nullptr, dst, 0.0, SDL_FLIP_NONE, {255, 0, 0, 254});
         }},
        {"place",
         [&](auto& l) {
        l.Copy(a, nullptr, {1, 2.01f, 3, 4}, 0.0, SDL_FLIP_NONE, {255, 0, 0, 255});
         }},
        {"size",
         [&](auto& l) {
        l.Copy(a, nullptr, {1, 2, 3, 4.5f}, 0.0, SDL_FLIP_NONE, {255, 0, 0, 255});
         }},
        {"turn",
         [&](auto& l) {
        l.Copy(a, nullptr, dst, 1.0, SDL_FLIP_NONE, {255, 0, 0, 255});
         }},
        {"flip",
         [&](auto& l) {
        l.Copy(a, nullptr, dst, 0.0, SDL_FLIP_HORIZONTAL, {255, 0, 0, 255});
         }},
        {"a new texture at the same address",
         [&](auto& l) {
        l.Copy(b, nullptr, dst, 0.0, SDL_FLIP_NONE, {255, 0, 0, 255});
         }},
        {"source",
         [&](auto& l) {
        l.Copy(a, &src, dst, 0.0, SDL_FLIP_NONE, {255, 0, 0, 255});
         }},
        {"clip",
         [&](auto& l) {
        l.SetClip(&otherClip);
        same(l);
        l.SetClip(&clip);
         }},
        {"unclipped",
         [&](auto& l) {
        l.SetClip(nullptr);
        same(l);
        l.SetClip(&clip);
         }},
        {"fill instead",
         [&](auto& l) {
        l.Fill(dst, {255, 0, 0, 255}, SDL_BLENDMODE_BLEND);
         }},
        {"missing", [&](auto&) {}},
        };
    const auto list = [&](const Build& second, bool movedVertex) {
        engine::DrawList l;
        l.SetClip(nullptr);
        l.Clear({0, 0, 0, 255});
        l.SetClip(&clip);
        second(l);
        l.Copy(a, &src, dst, 0.0, SDL_FLIP_NONE, {255, 255, 255, 255});
        l.Fill(dst, {0, 0, 255, 128}, SDL_BLENDMODE_BLEND);
        SDL_Vertex v[3] = {tri[0], tri[1], tri[2]};
        if (movedVertex) v[2].position.y = 5.25f;
        l.Geometry(nullptr, v, 3, idx, 3);
        return l;
    };
    const engine::DrawList base = list(same, false);
    ASSERT_EQ(base.Size(), 5u);
    EXPECT_EQ(base.CommonPrefix(list(same, false)), 5u);
    EXPECT_EQ(base.CommonPrefix(list(same, true)), 4u) << "a moved vertex";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::DrawList other = list(c.second, false);
        EXPECT_EQ(base.CommonPrefix(other), 1u);
        EXPECT_FALSE(base.SamePrefix(other, 2));
        EXPECT_TRUE(base.SamePrefix(other, 1));
    }
}

// An opaque picture at full alpha needs no blending; any translucency, in it or in its tint, does.
TEST(DrawListTest, OnlyOpaqueCopiesAtFullAlphaGoUnblended) {
    auto* tex = reinterpret_cast<SDL_Texture*>(0x1000);
    engine::DrawList l;
    l.Copy({tex, 4, 4, true, 1}, nullptr, {0, 0, 4, 4}, 0.0, SDL_FLIP_NONE, {255, 255, 255, 255});
    l.Copy({tex, 4, 4, true, 1}, nullptr, {0, 0, 4, 4}, 0.0, SDL_FLIP_NONE, {255, 255, 255, 254});
    l.Copy({tex, 4, 4, false, 2}, nullptr, {0, 0, 4, 4}, 0.0, SDL_FLIP_NONE, {255, 255, 255, 255});
    EXPECT_EQ(l[0].blend, SDL_BLENDMODE_NONE);
    EXPECT_EQ(l[1].blend, SDL_BLENDMODE_BLEND);
    EXPECT_EQ(l[2].blend, SDL_BLENDMODE_BLEND);
}

}  // namespace
}  // namespace frogtest
