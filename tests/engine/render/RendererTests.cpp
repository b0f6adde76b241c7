#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace frogtest {
namespace {

using engine::Rgba8;

// 108 x 192 pixels, 10 pixels per world unit, world (0, 0) at pixel (54, 96).
class RendererTest : public RenderTest {};

struct OrderCase {
    int redOrder;
    int greenOrder;
    bool greenCreatedFirst;
    Rgba8 top;
};

class DrawOrder : public RendererTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawOrder, HigherSortingOrderDrawsOverAndTiesGoByCreation) {
    const OrderCase c = GetParam();
    const std::string red = Square("Red", 0, 0, 4, "[1,0,0,1]", c.redOrder);
    const std::string green = Square("Green", 0, 0, 4, "[0,1,0,1]", c.greenOrder);
    Load(std::string(BlueCamera) + "," + (c.greenCreatedFirst ? green + "," + red : red + "," + green));
    EXPECT_TRUE(Near(Pixel(54, 96), c.top));
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawOrder,
                         ::testing::Values(OrderCase{1, 0, false, Red}, OrderCase{0, 1, false, Green},
                                           OrderCase{-5, -6, true, Red}, OrderCase{3, 3, false, Green},
                                           OrderCase{3, 3, true, Red}));

TEST_F(RendererTest, ColourAlphaBlendsOverWhatIsBelow) {
    Load(std::string(BlueCamera) + "," + Square("Half", 0, 0, 4, "[1,0,0,0.5]") + "," +
         Square("Clear", 3, 0, 1, "[1,1,1,0]") + "," + Square("Off", -3, 0, 1, "[1,1,1,1]"));
    Get<engine::SpriteRenderer>("Off").SetEnabled(false);
    EXPECT_TRUE(Near(Pixel(54, 96), Rgba8{128, 0, 127, 255}));
    EXPECT_TRUE(Near(Pixel(84, 96), Blue));              // alpha 0 draws nothing
    EXPECT_TRUE(Near(Pixel(24, 96), Blue));              // a disabled renderer draws nothing
    Get<engine::SpriteRenderer>("Half").Color.a = 1.0f;  // colour is read every frame
    EXPECT_TRUE(Near(Pixel(54, 96), Red));
}

TEST_F(RendererTest, ChildSpritesFollowTheirParentsPlacementScaleAndTurn) {
    Load(std::string(BlueCamera) + R"(,{"name":"Parent","position":[2,3],"scale":[2,2],"rotation":90,"children":[)" +
         Square("Child", 1, 0, 1, "[1,0,0,1]") + "]}");
    // Child at local (1, 0): turned 90 degrees and doubled, it sits at world (2, 5), 2 units wide.
    EXPECT_TRUE(Near(Pixel(54 + 20, 96 - 50), Red));
    EXPECT_TRUE(Near(Pixel(54 + 20 + 9, 96 - 50 + 9), Red));
    EXPECT_TRUE(Near(Pixel(54 + 20 + 12, 96 - 50), Blue));
    EXPECT_TRUE(Near(Pixel(54 + 40, 96 - 30), Blue));  // not where an unturned child would be
}

TEST_F(RendererTest, PositiveRotationTurnsCounterClockwise) {
    Load(
        std::string(BlueCamera) +
        R"(,{"name":"Bar","rotation":45,"components":[{"type":"SpriteRenderer","Sprite":"sprites/white_pixel.svg","Size":[4,0.4],"Color":[1,0,0,1]}]})");
    EXPECT_TRUE(Near(Pixel(54 + 10, 96 - 10), Red));  // world (1, 1): up and to the right
    EXPECT_TRUE(Near(Pixel(54 - 10, 96 + 10), Red));
    EXPECT_TRUE(Near(Pixel(54 + 10, 96 + 10), Blue));
}

TEST_F(RendererTest, CameraPlacementAndSizeDecideWhatIsWhere) {
    Load(std::string(BlueCamera) + "," + Square("Origin", 0, 0, 2, "[1,0,0,1]") + "," +
         Square("Right", 3, 0, 2, "[0,1,0,1]"));
    auto& cam = Get<engine::Camera>("Cam");
    cam.GetTransform().SetPosition({3.0f, 0.0f, -10.0f});
    EXPECT_TRUE(Near(Pixel(54, 96), Green));
    EXPECT_TRUE(Near(Pixel(24, 96), Red));
    cam.OrthographicSize = 4.8f;  // twice the zoom: 20 pixels per unit
    EXPECT_TRUE(Near(Pixel(54 - 60, 96), Blue));
    EXPECT_TRUE(Near(Pixel(54 - 55, 96), Blue));
    EXPECT_TRUE(Near(Pixel(54 - 19, 96), Green));  // the green square's left edge moved out to 20 px
    cam.SetEnabled(false);                         // no camera: nothing of the world shows
    EXPECT_TRUE(Near(Pixel(54, 96), Black));
}

TEST_F(RendererTest, CamerasDrawByDepthAndOnlyTheLayersTheySee) {
    Load(
        std::string(BlueCamera) +
        R"(,{"name":"Over","components":[{"type":"Camera","OrthographicSize":9.6,"Depth":1,"Clear":"Nothing","CullingMask":2}]},)" +
        Square("Low", 0, 0, 4, "[1,0,0,1]", 5) +
        R"(,{"name":"High","layer":1,"position":[0,0],"components":[{"type":"SpriteRenderer","Sprite":"sprites/white_pixel.svg","Size":[2,2],"Color":[0,1,0,1],"SortingOrder":0}]})");
    // The green square has the lower sorting order but its layer is drawn again by the later camera.
    EXPECT_TRUE(Near(Pixel(54, 96), Green));
    Get<engine::Camera>("Over").SetEnabled(false);
    EXPECT_TRUE(Near(Pixel(54, 96), Red));
}

struct LetterboxCase {
    int width, height;
    int viewX, viewY, viewW, viewH;
};

class Letterbox : public RendererTest, public ::testing::WithParamInterface<LetterboxCase> {};

// The portrait game view keeps its shape in any picture: bars fill the rest.
TEST_P(Letterbox, GameViewIsCentredWithBlackBars) {
    const LetterboxCase c = GetParam();
    Load(std::string(BlueCamera) + "," + Square("Centre", 0, 0, 2, "[1,0,0,1]") +
             R"(,{"name":"UI","components":[{"type":"Canvas"}],"children":[
                 {"name":"Corner","position":[-490,-910],"components":[{"type":"RectTransform","Size":[100,100]},{"type":"Image","Color":[0,1,0,1]}]}]})",
         c.width, c.height);
    const engine::PixelRect v = renderer->GameView();
    EXPECT_EQ(v.x, c.viewX);
    EXPECT_EQ(v.y, c.viewY);
    EXPECT_EQ(v.w, c.viewW);
    EXPECT_EQ(v.h, c.viewH);
    const float k = v.h / 192.0f;  // output pixels per pixel of the 108 x 192 reference picture
    if (v.x > 0) {
        EXPECT_TRUE(Near(Pixel(c.viewX / 2, c.height / 2), Black));
    }
    if (v.y > 0) {
        EXPECT_TRUE(Near(Pixel(c.width / 2, c.viewY / 2), Black));
    }
    EXPECT_TRUE(Near(Pixel(c.viewX + 2, c.viewY + 2), Blue));
    EXPECT_TRUE(Near(Pixel(c.width / 2, c.height / 2), Red));
    // The UI's bottom left corner stays in the view's bottom left corner.
    EXPECT_TRUE(Near(Pixel(c.viewX + static_cast<int>(5 * k), c.viewY + c.viewH - 1 - static_cast<int>(5 * k)), Green));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Letterbox,
                         ::testing::Values(LetterboxCase{108, 192, 0, 0, 108, 192},
                                           LetterboxCase{300, 192, 96, 0, 108, 192},
                                           LetterboxCase{216, 600, 0, 108, 216, 384}));

// An outlined line: its own colour along the middle, the outline's on either side, the sky beyond.
TEST_F(RendererTest, AnOutlinedLineHasItsOutlineOnBothSides) {
    Load(std::string(BlueCamera) +
         R"(,{"name":"Line","components":[{"type":"LineRenderer","Positions":[[-4,0],[4,0]],"Width":0.6,
              "Color":[1,1,1,1],"OutlineWidth":0.4,"OutlineColor":[1,0,0,1]}]})");
    EXPECT_TRUE(Near(Pixel(54, 96), White));
    EXPECT_TRUE(Near(Pixel(54, 96 - 5), Red));  // 0.5 units up: past the band, inside the outline
    EXPECT_TRUE(Near(Pixel(54, 96 + 5), Red));
    EXPECT_TRUE(Near(Pixel(54, 96 - 9), Blue));  // past the outline
    Get<engine::LineRenderer>("Line").OutlineWidth = 0.0f;
    EXPECT_TRUE(Near(Pixel(54, 96 - 5), Blue)) << "no outline";
}

// A line whose ends follow objects is drawn from where those objects are when the picture is
// drawn, not from its first and last points (set at the last step).
TEST_F(RendererTest, ALinesFollowingEndsAreDrawnWhereTheirObjectsAre) {
    Load(std::string(BlueCamera) +
         R"(,{"name":"From","position":[-4,3]},{"name":"To","position":[4,3]},
             {"name":"Line","components":[{"type":"LineRenderer","Positions":[[-4,-3],[4,-3]],"Width":0.6,"Color":[1,1,0,1]}]})");
    const Rgba8 yellow{255, 255, 0, 255};
    EXPECT_TRUE(Near(Pixel(54, 96 + 30), yellow));
    auto& line = Get<engine::LineRenderer>("Line");
    line.StartFollows = &Find("From");
    line.EndFollows = &Find("To");
    EXPECT_TRUE(Near(Pixel(54, 96 - 30), yellow)) << "drawn between the objects";
    EXPECT_TRUE(Near(Pixel(54, 96 + 30), Blue)) << "not from its points";
    Find("To").GetTransform().SetPosition({4, -3, 0});
    EXPECT_TRUE(Near(Pixel(54, 96), yellow)) << "from (-4, 3) down to (4, -3): through the middle";
}

TEST_F(RendererTest, LineRunsThroughItsPoints) {
    Load(
        std::string(BlueCamera) +
        R"(,{"name":"Line","components":[{"type":"LineRenderer","Positions":[[-3,-3],[0,2],[3,-3]],"Width":0.6,"Color":[1,1,0,1]}]})");
    auto on = [&](float x, float y) {
        return Pixel(54 + static_cast<int>(std::lround(x * 10)), 96 - static_cast<int>(std::lround(y * 10)));
    };
    const Rgba8 yellow{255, 255, 0, 255};
    EXPECT_TRUE(Near(on(-1.5f, -0.5f), yellow));  // middle of the first segment
    EXPECT_TRUE(Near(on(1.5f, -0.5f), yellow));   // middle of the second
    EXPECT_TRUE(Near(on(0.0f, 1.9f), yellow));    // the bend
    EXPECT_TRUE(Near(on(0.0f, -0.5f), Blue));     // between the legs
    EXPECT_TRUE(Near(on(0.0f, 3.5f), Blue));      // above the bend: the join does not spike

    auto& line = Get<engine::LineRenderer>("Line");
    line.SetPositionCount(2);  // the second leg goes
    EXPECT_TRUE(Near(on(1.5f, -0.5f), Blue));
    EXPECT_TRUE(Near(on(-1.5f, -0.5f), yellow));
    line.SetPositionCount(1);  // a single point draws nothing
    EXPECT_TRUE(Near(on(-1.5f, -0.5f), Blue));
    line.SetPositions({{-3, 0, 0}, {3, 0, 0}});
    line.SetEnabled(false);  // hidden
    EXPECT_TRUE(Near(on(0, 0), Blue));
    line.SetEnabled(true);
    EXPECT_TRUE(Near(on(0, 0), yellow));
    EXPECT_THROW(line.SetPosition(2, {}), engine::ArgumentOutOfRangeError);
}

TEST_F(RendererTest, TiledSpriteCoversItsSizeWithWholeAndPartTiles) {
    // platform_middle is 1 x 0.5 world units: 2.5 tiles across.
    Load(
        std::string(BlueCamera) +
        R"(,{"name":"Tiles","components":[{"type":"SpriteRenderer","Sprite":"sprites/platform_middle.svg","Size":[2.5,0.5],"Mode":"Tiled"}]})");
    auto drawn = [](Rgba8 p) { return !(p.r == 0 && p.g == 0 && p.b == 255); };
    EXPECT_TRUE(drawn(Pixel(54 - 12, 96)));
    EXPECT_TRUE(drawn(Pixel(54 + 11, 96)));
    EXPECT_FALSE(drawn(Pixel(54 + 14, 96)));
    EXPECT_FALSE(drawn(Pixel(54 - 14, 96)));
}

// Tiles of a tiled sprite meet on whole pixels: at no picture size does a gap of background show
// between two of them (the bamboo poles of the side borders are tiled).
TEST_F(RendererTest, TiledSpriteHasNoSeamAtAnySize) {
    // The test card is 4 x 4 world units and opaque all over: a column of 10 cards.
    Load(
        R"({"name":"Cam","components":[{"type":"Camera","OrthographicSize":21,"BackgroundColor":[0,0,1]}]},)"
        R"({"name":"Pole","components":[{"type":"SpriteRenderer","Sprite":"sprites/test_card.svg","Size":[4,40],"Mode":"Tiled"}]})");
    for (int height = 180; height <= 400; height += 7) {
        MakeRenderer(height * 9 / 16, height);
        renderer->DrawFrame();
        const engine::PixelBuffer picture = renderer->ReadPixels();
        const float half = 20.0f / 42.0f * static_cast<float>(height);  // pixels from the middle to the column's ends
        const int top = static_cast<int>(std::ceil(height / 2.0f - half)) + 1;
        const int bottom = static_cast<int>(std::floor(height / 2.0f + half)) - 2;
        std::vector<int> gaps;
        for (int y = top; y <= bottom; ++y)
            if (Near(picture.At(picture.width / 2, y), Blue, 8)) gaps.push_back(y);
        EXPECT_TRUE(gaps.empty()) << "picture height " << height << ": background at row " << gaps.front() << " of "
                                  << top << ".." << bottom;
    }
}

// In a picture wider or taller than the portrait view, a camera's letterbox layers are drawn on into
// the bars (the backdrop), everything else stays inside the view, and without them the bars are black.
TEST_F(RendererTest, LetterboxLayersGoOnIntoTheBars) {
    struct Case {
        int mask;
        int width, height;
        engine::Rgba8 bar, view;
    };
    const Case cases[] = {
        {1 << 8, 300, 192, Green, Red},  // bars beside the view
        {1 << 8, 108, 300, Green, Red},  // bars above and below it
        {0, 300, 192, Black, Red},
        {1 << 3, 300, 192, Blue, Red},  // another layer: the camera's background, no sprite
    };
    for (const Case& c : cases) {
        Load(R"({"scene": "t", "layers": {"bg": 8}, "objects": [
               {"name": "Cam", "components": [{"type": "Camera", "OrthographicSize": 9.6, "BackgroundColor": [0, 0, 1],
                                              "LetterboxMask": )" +
                 std::to_string(c.mask) + R"(}]},
               {"name": "Sky", "layer": "bg", "components": [{"type": "SpriteRenderer", "Sprite": "sprites/white_pixel.svg",
                                               "Size": [100, 100], "Color": [0, 1, 0], "SortingOrder": -1}]},
               {"name": "Ground", "components": [{"type": "SpriteRenderer", "Sprite": "sprites/white_pixel.svg",
                                               "Size": [100, 4], "Color": [1, 0, 0]}]}]})",
             c.width, c.height);
        const engine::PixelRect view = engine::Screen::GameViewFor(c.width, c.height);
        const bool sides = view.x >= 1.0f;
        const int barX = sides ? 2 : c.width / 2, barY = sides ? c.height / 2 : 2;
        SCOPED_TRACE("mask " + std::to_string(c.mask) + ", " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        EXPECT_TRUE(Near(Pixel(barX, barY), c.bar));
        EXPECT_TRUE(Near(Pixel(static_cast<int>(view.x + view.w / 2), c.height / 2), c.view));
        if (sides) {
            EXPECT_TRUE(Near(Pixel(2, c.height / 2 + 1), c.bar)) << "the ground stays in the view";
        }
    }
}

TEST_F(RendererTest, ObjectsBeingDestroyedAreNotDrawn) {
    Load(std::string(BlueCamera) + "," + Square("Box", 0, 0, 4, "[1,0,0,1]"));
    engine::Ref<engine::SceneObject> box = &Find("Box");
    bool checked = false;
    struct Probe : engine::EngineService {
        std::function<void()> fn;
        void Render() override { fn(); }
    } probe;
    probe.fn = [&] {
        if (checked) return;
        checked = true;
        engine::Destroy(*box);
        EXPECT_TRUE(Near(Pixel(54, 96), Blue));  // in the frame of the call, before it takes effect
        EXPECT_TRUE(box);
    };
    engine.AddService(&probe);
    engine.Frame(1.0 / 60.0);
    engine.RemoveService(&probe);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(box);
}

}  // namespace
}  // namespace frogtest

namespace frogtest {
namespace {

// A scene loaded between frames is first drawn in its first frame, after its first-frame steps:
// until then a picture asked for is the last one drawn, not the new scene as its file sets it up.
TEST_F(RendererTest, AJustLoadedSceneIsDrawnFromItsFirstFrameOn) {
    Load(std::string(BlueCamera) + "," + Square("Box", 0, 0, 4, "[1,0,0,1]"));
    const engine::Rgba8 before = Pixel(54, 96);
    ASSERT_TRUE(Near(before, Red));
    auto next = engine::SceneFile::Parse(
        std::string(R"({"scene":"u","objects":[)") + BlueCamera + "," + Square("Box", 0, 0, 4, "[0,1,0,1]") + "]}",
        "u.json");
    engine.RegisterScene("u", [next](engine::Scene& s) { next->Build(s); });
    engine.LoadSceneNow("u");
    EXPECT_TRUE(Near(Pixel(54, 96), Red)) << "the new scene drawn before its first frame";
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(Near(Pixel(54, 96), Green));
}

}  // namespace
}  // namespace frogtest
