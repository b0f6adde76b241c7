#include <gtest/gtest.h>

#include "engine/platform/WindowPlacement.h"

namespace frogtest {
namespace {

using engine::WindowPlacement;
using Rect = WindowPlacement::Rect;

struct PlaceCase {
    const char* name;
    int width, height;
    Rect usable;
    WindowPlacement::Frame frame;
    Rect expected;
};

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, FitsTheUsableAreaFrameIncludedAndKeepsTheShape) {
    const PlaceCase& c = GetParam();
    const Rect r = WindowPlacement::Place(c.width, c.height, c.usable, c.frame);
    EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    EXPECT_GE(r.x - c.frame.left, c.usable.x);
    EXPECT_GE(r.y - c.frame.top, c.usable.y);
    EXPECT_LE(r.x + r.w + c.frame.right, c.usable.x + c.usable.w);
    EXPECT_LE(r.y + r.h + c.frame.bottom, c.usable.y + c.usable.h);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Placement,
    ::testing::Values(
        // The default window on a laptop's screen: once it opened 96 points above the top.
        PlaceCase{"LaptopScreenNoFrame", 540, 960, {0, 0, 1366, 768}, {}, {467, 0, 432, 768}},
        PlaceCase{"LaptopScreenWithFrame", 540, 960, {0, 0, 1366, 768}, {20, 1, 5, 1}, {474, 20, 417, 743}},
        // A panel along the top and a dock on the left of the second screen.
        PlaceCase{"PanelsOnASecondScreen", 540, 960, {1980, 32, 1860, 900}, {}, {2657, 32, 506, 900}},
        PlaceCase{"RoomEnoughStaysAsAsked", 540, 960, {0, 0, 1920, 1080}, {}, {690, 60, 540, 960}},
        PlaceCase{"WideWindowOnANarrowScreen", 1600, 400, {0, 0, 800, 600}, {}, {0, 200, 800, 200}},
        PlaceCase{"TinyScreen", 540, 960, {0, 0, 200, 300}, {}, {16, 0, 168, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frogtest
