#include "engine/input/TapRecognizer.h"
#include "engine/input/TouchService.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiInput.h"

namespace frogtest {
namespace {

// The touch service with the UI as its filter, as the app wires it: a tap on a button clicks it and
// the gesture recognizers never see it; a tap beside it is theirs.
TEST(UiTouchFilter, ButtonTapsNeverReachTheRecognizers) {
    engine::Engine engine;
    auto file =
        engine::SceneFile::Parse(R"({"scene":"t","objects":[{"name":"UI","components":[{"type":"Canvas"}],"children":[
        {"name":"Btn","components":[{"type":"RectTransform","Size":[400,400]},{"type":"Image"},{"type":"Button"}]}]}]})",
                                 "filter.json");
    engine.RegisterScene("t", [file](engine::Scene& s) { file->Build(s); });
    engine.LoadSceneNow("t");
    engine::Screen::SetSize(108, 192);
    engine::UiInput::Reset();
    engine::TouchService touches(engine);
    touches.SetTouchFilter([](int id, engine::Vector2 p, engine::TouchPhase phase) {
        return engine::UiInput::TakeTouch(id, p, static_cast<engine::UiTouchPhase>(phase));
    });
    auto tap = std::make_shared<engine::TapRecognizer>();
    int taps = 0;
    tap->SetStateChanged([&](engine::GestureRecognizer* r) { taps += r->State() == engine::GestureState::Ended; });
    touches.AddRecognizer(tap);
    int clicks = 0;
    engine.ActiveScene().Find("UI/Btn")->GetComponent<engine::Button>()->AddListener([&] { ++clicks; });

    auto tapAt = [&](engine::Vector2 p) {
        const int id = touches.InjectDown(p);
        engine.Frame(1.0 / 60.0);
        touches.InjectUp(id);
        engine.Frame(1.0 / 60.0);
    };
    tapAt({54, 96});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 0);
    tapAt({54, 180});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace frogtest
