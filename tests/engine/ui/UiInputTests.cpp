/*
 * Feeds touches at window points to UiInput and checks two separate results: whether the UI claims
 * the touch, and whether a button's listeners run. The fixture loads one scene with a blocker and
 * a button inside a CanvasGroup, and counts clicks through the scene's own OnClick entry and
 * through a listener added in code. Further tests call Click directly to see how listeners are
 * walked, and the last ones build scenes with bad OnClick entries and read the error.
 */
#include "engine/core/SceneFile.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiInput.h"

namespace frogtest {
namespace {

// A scene target for button listeners.
class ClickCounter : public engine::Component {
public:
    int clicks = 0;
    void Count() { ++clicks; }
};
engine::Registration<ClickCounter> reg("TestClickCounter", [](auto& t) { t.Operation("Count", &ClickCounter::Count); });

using engine::UiTouchPhase;

// Window of 108 x 192 points: one point per 10 canvas units, canvas (0, 0) at (54, 96).
// A button of 400 x 400 units in the middle of a panel, a full-screen blocker behind it in the corner.
class UiInputTest : public RenderTest {
protected:
    // Counts runs of the listener added in code; SceneClicks counts those of the OnClick entry, so
    // a test can tell the two kinds apart.
    int codeClicks = 0;

    void SetUp() override {
        // UiInput is reached through static calls, so touches held over from an earlier test are
        // dropped first.
        engine::UiInput::Reset();
        Load(R"({"name":"Counter","components":[{"type":"TestClickCounter"}]},
                {"name":"UI","components":[{"type":"Canvas"}],"children":[
                  {"name":"Blocker","position":[-440,860],"components":[{"type":"RectTransform","Size":[200,200]},{"type":"Image","Color":[0,0,0,0]}]},
                  {"name":"Panel","components":[{"type":"CanvasGroup"}],"children":[
                    {"name":"Btn","components":[{"type":"RectTransform","Size":[400,400]},{"type":"Image"},
                       {"type":"Button","OnClick":["Counter.TestClickCounter.Count"]}],
                     "children":[{"name":"Label","components":[{"type":"RectTransform","Size":[200,100]},{"type":"Text","Text":"GO"}]}]}
                  ]}
                ]})");
        Get<engine::Button>("UI/Panel/Btn").AddListener([this] { ++codeClicks; });
    }
    int SceneClicks() { return Get<ClickCounter>("Counter").clicks; }
    // Returns whether the UI claimed the touch. The answer given at Began must hold at Ended,
    // wherever the finger is lifted.
    bool Tap(engine::Vector2 down, engine::Vector2 up, int id = 0) {
        const bool a = engine::UiInput::TakeTouch(id, down, UiTouchPhase::Began);
        const bool b = engine::UiInput::TakeTouch(id, up, UiTouchPhase::Ended);
        EXPECT_EQ(a, b) << "a touch belongs to one side from start to end";
        return a;
    }
};

// Canvas (x, y) lies at window point (54 + x/10, 96 - y/10). The button therefore covers x 34 to
// 74 and y 76 to 116, and the blocker at (-440, 860) covers 0 to 20 both ways. OnLabel is canvas
// (20, -10), inside the label; Empty is canvas (0, -840), below the button.
constexpr engine::Vector2 Centre{54, 96};
constexpr engine::Vector2 OnLabel{56, 97};
constexpr engine::Vector2 Corner{10, 10};
constexpr engine::Vector2 Empty{54, 180};

TEST_F(UiInputTest, TapOnAButtonClicksEveryListenerAndKeepsTheTouch) {
    EXPECT_TRUE(Tap(Centre, Centre));
    EXPECT_EQ(SceneClicks(), 1);
    EXPECT_EQ(codeClicks, 1);
    EXPECT_TRUE(Tap(OnLabel, OnLabel));  // an element below the button's object presses it too
    EXPECT_EQ(SceneClicks(), 2);
    EXPECT_EQ(codeClicks, 2);
}

TEST_F(UiInputTest, TouchesOffTheUiGoToTheRecognizers) {
    EXPECT_FALSE(Tap(Empty, Empty));
    // A move whose id never began on the UI is not claimed either.
    EXPECT_FALSE(engine::UiInput::TakeTouch(3, Empty, UiTouchPhase::Moved));
    EXPECT_EQ(SceneClicks(), 0);
}

TEST_F(UiInputTest, BlockingElementTakesTheTouchWithoutAClick) {
    EXPECT_TRUE(Tap(Corner, Corner));  // invisible, but a raycast target
    EXPECT_EQ(SceneClicks(), 0);
    Find("UI/Blocker").SetActive(false);
    EXPECT_FALSE(Tap(Corner, Corner));
    // Active again, so that in the next tap the RaycastTarget flag alone decides.
    Find("UI/Blocker").SetActive(true);
    Get<engine::Image>("UI/Blocker").RaycastTarget = false;
    EXPECT_FALSE(Tap(Corner, Corner));
}

TEST_F(UiInputTest, TouchEndingOffTheButtonDoesNotClick) {
    EXPECT_TRUE(engine::UiInput::TakeTouch(1, Centre, UiTouchPhase::Began));
    EXPECT_TRUE(engine::UiInput::TakeTouch(1, Empty, UiTouchPhase::Moved));  // still the UI's
    EXPECT_TRUE(engine::UiInput::TakeTouch(1, Empty, UiTouchPhase::Ended));
    EXPECT_EQ(SceneClicks(), 0);
    EXPECT_TRUE(engine::UiInput::TakeTouch(2, Centre, UiTouchPhase::Began));
    // A cancel ends the touch without a click even though it is still over the button; the UI
    // claims it all the same.
    EXPECT_TRUE(engine::UiInput::TakeTouch(2, Centre, UiTouchPhase::Cancelled));
    EXPECT_EQ(SceneClicks(), 0);
}

struct GroupCase {
    bool interactable;
    bool blocks;
    bool taken;
    int clicks;
};

class UiGroupInput : public UiInputTest, public ::testing::WithParamInterface<GroupCase> {};

// BlocksRaycasts decides whether the touch is caught, Interactable whether a caught one clicks.
// With blocking off the tap passes the button by, so Interactable no longer matters.
TEST_P(UiGroupInput, GroupFlagsDecideWhetherTouchesAreCaughtAndClicked) {
    const GroupCase c = GetParam();
    auto& group = Get<engine::CanvasGroup>("UI/Panel");
    group.Interactable = c.interactable;
    group.BlocksRaycasts = c.blocks;
    EXPECT_EQ(Tap(Centre, Centre), c.taken);
    EXPECT_EQ(SceneClicks(), c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, UiGroupInput,
                         ::testing::Values(GroupCase{true, true, true, 1}, GroupCase{false, true, true, 0},
                                           GroupCase{true, false, false, 0}, GroupCase{false, false, false, 0}));

TEST_F(UiInputTest, NonInteractableOrDisabledButtonCatchesButDoesNotClick) {
    auto& btn = Get<engine::Button>("UI/Panel/Btn");
    btn.Interactable = false;
    EXPECT_TRUE(Tap(Centre, Centre));
    btn.Interactable = true;
    btn.SetEnabled(false);
    // A button that is switched off still catches the tap, so it does not fall through to the
    // recognizers.
    EXPECT_TRUE(Tap(Centre, Centre));
    EXPECT_EQ(SceneClicks(), 0);
}

TEST_F(UiInputTest, TouchPointsAreWindowPointsOfALetterboxedHighDpiWindow) {
    // A window of 300 x 192 points drawn at twice the pixels: the view sits in the middle 108 points.
    engine::Screen::SetSize(300, 192, 600, 384);
    // The 108-point view starts at (300 - 108) / 2 = 96, so x = 54 is in the left bar and x = 150
    // is the button's centre. Read as pixels, (150, 96) would be point (75, 48), outside the view.
    EXPECT_FALSE(Tap(Centre, Centre));
    EXPECT_TRUE(Tap({150, 96}, {150, 96}));
    EXPECT_EQ(SceneClicks(), 1);
}

TEST_F(UiInputTest, ListenerThatThrowsIsLoggedAndTheOthersStillRun) {
    engine::LogCapture log;
    auto& btn = Get<engine::Button>("UI/Panel/Btn");
    // Removes only listeners added in code; the scene's OnClick entry stays, hence the one scene
    // click expected below.
    btn.RemoveAllListeners();
    // Added first, so the count from the second listener proves that the walk went on after the
    // throw.
    btn.AddListener([] { throw engine::NullReferenceError("listener broke"); });
    btn.AddListener([this] { ++codeClicks; });
    btn.Click();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "listener broke"));
    EXPECT_EQ(codeClicks, 1);
    EXPECT_EQ(SceneClicks(), 1);
}

// A listener that adds a listener, clicks the button again (a click inside a click) and then removes
// every listener changes the walk of neither click: each walks the lists it found at its start.
TEST_F(UiInputTest, AClickWalksTheListenersItFoundWhateverTheyDo) {
    auto& btn = Get<engine::Button>("UI/Panel/Btn");
    std::string calls;
    int depth = 0;
    btn.RemoveAllListeners();
    btn.AddListener([&] {
        calls += "a";
        // Ends the recursion: the outer click sees depth 0 and goes on, the inner one sees 1 and
        // returns.
        if (depth++ > 0) return;
        btn.AddListener([&] { calls += "c"; });
        btn.Click();
        // Empties the list while the outer click still has b to call; b runs nevertheless.
        btn.RemoveAllListeners();
    });
    btn.AddListener([&] { calls += "b"; });
    btn.Click();
    EXPECT_EQ(calls, "aabcb");  // a, then the inner click's a b c, then the outer's b
    EXPECT_EQ(SceneClicks(), 2);
    calls.clear();
    // The code listeners are gone by now, so this click reaches the scene entry alone and takes
    // its count from 2 to 3.
    btn.Click();
    EXPECT_EQ(calls, "");
    EXPECT_EQ(SceneClicks(), 3);
}

TEST_F(UiInputTest, EveryButtonIsListedActiveOrNot) {
    Find("UI/Panel").SetActive(false);
    const auto all = engine::Button::All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], &Get<engine::Button>("UI/Panel/Btn"));
}

struct BadListener {
    // Put between quotes as the only OnClick entry, so the error must name index 0.
    const char* entry;
    const char* message;
};

class ButtonSceneErrors : public ::testing::TestWithParam<BadListener> {};

TEST_P(ButtonSceneErrors, BadListenerIsRefusedNamingTheField) {
    engine::Engine engine;
    const std::string json =
        std::string(R"({"scene":"t","objects":[{"name":"Counter","components":[{"type":"TestClickCounter"}]},
        {"name":"Btn","components":[{"type":"Button","OnClick":[")") +
        GetParam().entry + R"("]}]}]})";
    auto file = engine::SceneFile::Parse(json, "bad.json");
    engine::Scene scene("t");
    try {
        file->Build(scene);
        // Reached only if the bad entry was accepted, which is itself the failure.
        FAIL() << "built";
    } catch (const engine::SceneFileError& e) {
        EXPECT_NE(std::string(e.what()).find("field 'OnClick[0]'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Each entry fails at a different point: too few parts, a type nobody registered, an operation the
// type lacks, an object not in the scene, and an object that exists but carries no such component.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonSceneErrors,
                         ::testing::Values(BadListener{"Counter.Count", "ObjectPath.Component.Operation"},
                                           BadListener{"Counter.NoSuchType.Count", "unknown component"},
                                           BadListener{"Counter.TestClickCounter.Nope", "no operation"},
                                           BadListener{"Missing.TestClickCounter.Count", "no object"},
                                           BadListener{"Btn.TestClickCounter.Count", "has no TestClickCounter"}));

}  // namespace
}  // namespace frogtest
