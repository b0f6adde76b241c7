/*
 * Checks two kinds of set-up component by loading small scenes: one that sets the frame rate
 * target in its first frame, and canvases that remove themselves before anything of them is drawn.
 * The canvas test looks for the objects by path and reads the centre pixel, once after a load and
 * once for a copy made inside a frame.
 */
#include "engine/platform/FrameRate.h"
#include "engine/render/RenderFixture.h"

namespace frogtest {
namespace {

class SetUpUtilities : public RenderTest {};

TEST_F(SetUpUtilities, Force60FpsSetsTheTargetOnItsFirstFrame) {
    engine::FrameRate::SetTarget(0);
    Load(R"({"name":"Fps","components":[{"type":"Force60Fps"}]})");
    EXPECT_EQ(engine::FrameRate::Target(), 0);  // not at creation
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine::FrameRate::Target(), 60);
    engine::LoadScene("t");  // and it stays for the rest of the run
    // A different value first, so that 60 afterwards proves it was set again.
    engine::FrameRate::SetTarget(30);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine::FrameRate::Target(), 60);
    // The target is static, so it is put back for later tests.
    engine::FrameRate::SetTarget(0);
}

class RemovedCanvas : public SetUpUtilities, public ::testing::WithParamInterface<const char*> {};

// Neither the canvas nor what is below it is ever seen, whether the scene is loaded or copied in mid-frame.
TEST_P(RemovedCanvas, RemovesItselfAndItsChildrenBeforeTheFirstPicture) {
    const std::string canvas =
        std::string(R"({"name":"Layout","components":[{"type":"Canvas"},{"type":")") + GetParam() +
        R"("}],"children":[{"name":"Banner","components":[{"type":"RectTransform","Stretch":true,"Size":[0,0]},{"type":"Image","Color":[1,0,0,1]}]}]})";
    Load(std::string(BlueCamera) + "," + canvas, 108, 192, canvas);
    EXPECT_EQ(engine.ActiveScene().Find("Layout"), nullptr);
    EXPECT_EQ(engine.ActiveScene().Find("Layout/Banner"), nullptr);
    EXPECT_TRUE(Near(Pixel(54, 96), Blue));

    // Hooks into the engine's own frame: input makes the copy, render reads the pixel.
    struct CopyInFrame : engine::EngineService {
        std::function<void()> input, render;
        void ProcessInput() override { input(); }
        void Render() override { render(); }
    } copy;
    bool done = false;
    copy.input = [&] {
        if (!done) file->GetTemplate("Layout").Instantiate();
        done = true;
    };
    copy.render = [&] { EXPECT_TRUE(Near(Pixel(54, 96), Blue)); };
    engine.AddService(&copy);
    engine.Frame(1.0 / 60.0);
    // The service is a local object, so the engine must let go of it before the test returns.
    engine.RemoveService(&copy);
    // Without this check the test would pass even if the input hook never ran.
    EXPECT_TRUE(done);
}

INSTANTIATE_TEST_SUITE_P(Canvases, RemovedCanvas, ::testing::Values("SafeAreaCanvas", "tavlo.ads.BannerTestCanvas"));

}  // namespace
}  // namespace frogtest
