/*
 * Checks how a camera converts viewport and window points to world points and back, and which
 * camera counts as the main one. Each test loads its cameras from a JSON scene and compares the
 * results with positions worked out by hand from OrthographicSize, which is half the height of the
 * view in world units.
 */
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFixture.h"

namespace frogtest {
namespace {

class CameraTest : public RenderTest {};

TEST_F(CameraTest, ViewportPointsMapToTheWorldAroundTheCamera) {
    Load(R"({"name":"Cam","position":[2,10,-10],"components":[{"type":"Camera","OrthographicSize":8}]})");
    const auto& cam = Get<engine::Camera>("Cam");
    struct Case {
        engine::Vector3 viewport;
        engine::Vector3 world;
    };
    // Half the view's width is its half height times the aspect ratio: 8 * 1080 / 1920 = 4.5, so
    // viewport (0, 0) lies at x = 2 - 4.5 = -2.5 and y = 10 - 8 = 2.
    const float halfW = 8.0f * 1080.0f / 1920.0f;
    // A viewport z is a distance in front of the camera: 10 from z = -10 gives 0.
    for (const Case& c : {Case{{0.5f, 0.5f, 0}, {2, 10, -10}}, Case{{0, 0, 0}, {2 - halfW, 2, -10}},
                          Case{{1, 1, 10}, {2 + halfW, 18, 0}}, Case{{0.5f, 0.99f, 0}, {2, 10 + 8 * 0.98f, -10}}}) {
        const engine::Vector3 w = cam.ViewportToWorldPoint(c.viewport);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, c.world.z, 1e-4f);
        const engine::Vector3 back = cam.WorldToViewportPoint(w);
        EXPECT_NEAR(back.x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(back.y, c.viewport.y, 1e-5f);
    }
}

TEST_F(CameraTest, WindowPointsAccountForTheLetterbox) {
    Load(R"({"name":"Cam","components":[{"type":"Camera","OrthographicSize":9.6}]})");
    engine::Screen::SetSize(300, 192);  // bars of 96 pixels each side of a 108 px view
    const auto& cam = Get<engine::Camera>("Cam");
    // 192 pixels show 19.2 units, so 10 pixels are one unit. The view's centre is (150, 96) and
    // window y runs down, so 10 right and 20 up is world (1, 2).
    const engine::Vector3 w = cam.ScreenToWorldPoint({96.0f + 54.0f + 10.0f, 96.0f - 20.0f});
    EXPECT_NEAR(w.x, 1.0f, 1e-4f);
    EXPECT_NEAR(w.y, 2.0f, 1e-4f);
    const engine::Vector2 s = cam.WorldToScreenPoint({1.0f, 2.0f, 0.0f});
    EXPECT_NEAR(s.x, 160.0f, 1e-3f);
    EXPECT_NEAR(s.y, 76.0f, 1e-3f);
    engine::Screen::SetSize(1080, 1920, 2160, 3840);  // high-DPI: two pixels per window point
    // Points still count in the 1080 x 1920 window size, not in pixels, so (540, 960) is the
    // centre.
    EXPECT_NEAR(cam.ScreenToWorldPoint({540.0f, 960.0f}).x, 0.0f, 1e-4f);
    EXPECT_NEAR(cam.ScreenToWorldPoint({1080.0f, 0.0f}).y, 9.6f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheLiveCameraThatDrawsFirst) {
    Load(
        R"({"name":"A","components":[{"type":"Camera","Depth":2}]},{"name":"B","components":[{"type":"Camera","Depth":-1}]})");
    EXPECT_EQ(engine::Camera::Main(), &Get<engine::Camera>("B"));
    // An inactive object and a disabled component both take a camera out of the choice.
    Find("B").SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), &Get<engine::Camera>("A"));
    Get<engine::Camera>("A").SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}

}  // namespace
}  // namespace frogtest
