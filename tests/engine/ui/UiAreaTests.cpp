// UI elements measured against the window rather than the letterboxed canvas: a dim that covers
// the bars, a tap catcher that takes touches in them, and a bar that sits at a tall phone's bottom
// edge, above its safe-area inset.
#include <cmath>
#include <string>
#include <utility>

#include "engine/platform/Screen.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/UiInput.h"

namespace frogtest {
namespace {

struct AreaCase {
    const char* name;
    int width, height;      // the window, in pixels
    float bottomInset = 0;  // the safe area's bottom inset, in window points
};

class UiArea : public RenderTest, public ::testing::WithParamInterface<AreaCase> {
protected:
    void TearDown() override {
        engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
        RenderTest::TearDown();
    }
};

// A red dim over the window, and a green bar of 1080 x 100 canvas units at the safe area's bottom
// edge; and, to tell the two boxes apart, a blue square clipped to the canvas in its corner.
const char* Scene = R"({"name":"UI","components":[{"type":"Canvas"}],"children":[
    {"name":"Dim","components":[{"type":"RectTransform","Stretch":true,"Size":[0,0],"Area":"Window"},
                                {"type":"Image","Color":[1,0,0,1]}]},
    {"name":"Safe","components":[{"type":"RectTransform","Stretch":true,"Size":[0,0],"Area":"SafeArea"}],
     "children":[{"name":"Bar","components":[{"type":"RectTransform","Size":[1080,100],"Anchor":[0.5,0],
                                              "Pivot":[0.5,0]},{"type":"Image","Color":[0,1,0,1]}]}]},
    {"name":"Corner","position":[-500,-920],"components":[{"type":"RectTransform","Size":[400,400]},
                                                          {"type":"Image","Color":[0,0,1,1]}]}
  ]})";

TEST_P(UiArea, DimsCoverTheWindowAndTheBarSitsAtTheSafeBottomEdge) {
    const AreaCase& c = GetParam();
    Load(std::string(BlueCamera) + "," + Scene, c.width, c.height);
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetSafeAreaInsets(0, 0, c.bottomInset, 0);
    const engine::PixelRect view = engine::Screen::GameView();
    renderer->DrawFrame();
    const engine::PixelBuffer px = renderer->ReadPixels();

    // The dim reaches every corner of the window, bars included.
    for (auto [x, y] : {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height / 2}, {c.width - 1, c.height - 1}})
        EXPECT_TRUE(Near(px.At(x, y), Red) || Near(px.At(x, y), Green)) << c.name << " at " << x << ", " << y;
    // The bar's lowest row is the safe area's (within the row a fractional box may lose), inside the
    // canvas's column.
    const int bottom = c.height - 1 - static_cast<int>(c.bottomInset);
    const int midX = static_cast<int>(view.x + view.w / 2);
    EXPECT_TRUE(Near(px.At(midX, bottom), Green) || Near(px.At(midX, bottom - 1), Green)) << c.name;
    EXPECT_TRUE(Near(px.At(midX, bottom + 2), Red) || c.bottomInset == 0) << c.name << ": below the inset is dim";
    // Beside the column, the bar is not drawn.
    if (view.x >= 4) {
        EXPECT_TRUE(Near(px.At(static_cast<int>(view.x) - 3, bottom), Red)) << c.name;
    }

    // A touch in the bar at the window's left edge lands on the dim.
    engine::UiInput::Reset();
    EXPECT_TRUE(engine::UiInput::IsOverUi({1.0f, static_cast<float>(c.height) / 2.0f})) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, UiArea,
                         ::testing::Values(AreaCase{"Portrait", 108, 192}, AreaCase{"TallPhone", 117, 253, 6},
                                           AreaCase{"Landscape", 192, 108}, AreaCase{"Wide", 160, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SafeArea, InsetsAreTakenOffTheWindowAndBadOnesCountAsNone) {
    engine::Screen::SetSize(100, 200, 200, 400);  // two pixels per point
    engine::Screen::SetSafeAreaInsets(10, 0, 20, 5);
    engine::PixelRect r = engine::Screen::SafeArea();
    EXPECT_FLOAT_EQ(r.x, 10.0f);
    EXPECT_FLOAT_EQ(r.y, 20.0f);
    EXPECT_FLOAT_EQ(r.w, 190.0f);
    EXPECT_FLOAT_EQ(r.h, 340.0f);
    engine::Screen::SetSafeAreaInsets(-3, std::nanf(""), 1e9f, 0);
    r = engine::Screen::SafeArea();
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    EXPECT_FLOAT_EQ(r.w, 200.0f);
    EXPECT_GE(r.h, 0.0f) << "insets past the window leave an empty area, never a negative one";
    engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
    engine::Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace frogtest
