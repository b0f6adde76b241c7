/*
 * The tutorials are played in the real game scene with injected touches, from the menu's play
 * button to the landings. Game opens a window of a given size, stores the level, loads the scene
 * and keeps the latest sweep, jump and platform as events report them. Tests then move time with
 * Tap, RunUntil or Advance and look at what is on screen. They cover how the scene is wired, the
 * two lessons of level 1, the room the hints leave on the canvas, later levels, and taps outside
 * the canvas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/events/Event.h"
#include "engine/input/TouchService.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiLayout.h"
#include "game/core/GameEvents.h"
#include "game/tutorial/DestoryBeforeFreeze.h"
#include "game/tutorial/FreezeTutorial.h"
#include "game/tutorial/TextTutorialToggler.h"
#include "support/TouchScript.h"

using engine::Vector2;

namespace {

constexpr double Dt = 1.0 / 60.0;
const Vector2 PlayButton{270, 540};  // window points of a 540 x 960 window
// Far from the play button and high in the window, to show that the place of the releasing tap
// does not matter.
const Vector2 AnywhereHigh{120, 200};

// The real game scene, played by touches in a phone-sized window as a new player would.
struct Game {
    // Comes first, so the window has its size before the engine is made and keeps it until the
    // engine is gone.
    touchtest::WindowSize window;
    engine::Engine engine;
    engine::TouchService touches{engine};
    engine::LogCapture log;
    int freezes = 0, landings = 0, misses = 0, willShows = 0;
    // Null until the first platform is created, so tests check it before use.
    engine::Ref<engine::SceneObject> next;  // the platform to land on
    engine::Listener<> onFreeze{FreezeTutorialEvents::OnBeforeFreeze, [this] { ++freezes; }};
    engine::Listener<> onWillShow{FreezeTutorialEvents::OnWillShow, [this] { ++willShows; }};
    engine::Listener<Vector2, engine::SceneObject*, bool> onLand{FrogLandDetectorEvents::OnLand,
                                                                 [this](auto&, auto&, auto&) { ++landings; }};
    engine::Listener<> onFail{FrogMoverEvents::OnFail, [this] { ++misses; }};
    engine::Listener<engine::SceneObject*> onCreate{PlatformCreatorEvents::OnCreate,
                                                    [this](engine::SceneObject* p) { next = p; }};
    float swept = -1.0f, jumpedAt = -1.0f;  // the last sweep step's parameter and the last jump's
    engine::Listener<float> onMove{VevevodMoverEvents::OnMove, [this](float t) { swept = t; }};
    engine::Listener<AimedPath, float> onTarget{VevevodMoverEvents::OnTarget,
                                                [this](const AimedPath&, float t) { jumpedAt = t; }};

    explicit Game(int storedLevel, int width = 540, int height = 960) : window(width, height) {
        engine::Store::OpenInMemory();
        // Written before the scene is loaded, so the level is in place when the game starts. 0
        // leaves the key unset.
        if (storedLevel) engine::Store::Shared().SetInt("LevelKey", storedLevel);
        // Each touch is offered to the UI first, and the filter returns whether the UI took it.
        // The cast goes by number, so the two phase enums must keep matching values.
        touches.SetTouchFilter([](int id, Vector2 p, engine::TouchPhase phase) {
            return engine::UiInput::TakeTouch(id, p, static_cast<engine::UiTouchPhase>(phase));
        });
        engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
        engine.LoadSceneNow("game");
        engine.Frame(Dt);
    }
    // The UI's input state is static and outlives a Game; clearing it keeps a touch from one test
    // out of the next.
    ~Game() { engine::UiInput::Reset(); }

    engine::SceneObject* Obj(const char* path) { return engine.ActiveScene().Find(path); }
    bool Frozen() const { return engine::Time::TimeScale() == 0.0f; }
    // False for an object that is missing as well as for one hidden by itself or by a parent.
    // Where the difference matters, the tests also compare Obj with null.
    bool Shown(const char* path) {
        engine::SceneObject* o = Obj(path);
        return o && o->ActiveInHierarchy();
    }
    // Press and release each get a frame of their own, so both are processed as separate phases; a
    // tap therefore costs 1/30 s of real time.
    void Tap(Vector2 at) {
        const int id = touches.InjectDown(at);
        engine.Frame(Dt);
        touches.InjectUp(id);
        engine.Frame(Dt);
    }
    // Frames until the condition holds or this many seconds of real time have passed.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each frame and once more for the result, so it can run
        // twice on the same frame and must bear that. Eight seconds come to about 480 frames.
        for (int i = 0; i < static_cast<int>(seconds / Dt) && !done(); ++i) engine.Frame(Dt);
        return done();
    }
};

TEST(LessonsInTheGameScene, TheMakeUpTheLessonsNeed) {
    Game g(1);
    auto tutorials = g.engine.FindObjectsOfType<FreezeTutorial>();
    ASSERT_EQ(tutorials.size(), 1u);
    FreezeTutorial& t = *tutorials.front();
    // Both references are followed right below, so the test stops here if either is unset.
    ASSERT_TRUE(t.Hand && t.VeveVod);
    EXPECT_FALSE(t.Hand->ActiveSelf());
    EXPECT_EQ(&t.VeveVod->Owner(), g.Obj("Vevevod/Figure")) << "the animator of the whole figure";
    EXPECT_TRUE(g.Obj("Vevevod/Figure/Wings")->GetComponents<engine::Animator>().empty())
        << "the wings beat on the figure's one animator, so they too keep moving while frozen";

    // The hand is the control: full screen, bound to the release, with its own real-time animation.
    auto* button = t.Hand->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // Exactly one binding: a second one would make a single tap do more than release the freeze.
    ASSERT_EQ(button->OnClick.size(), 1u);
    EXPECT_EQ(button->OnClick[0].target.Get(), &t);
    EXPECT_TRUE(t.Hand->GetComponent<engine::RectTransform>()->Stretch);
    auto* handAnim = t.Hand->GetComponent<engine::Animator>();
    ASSERT_NE(handAnim, nullptr);
    // The hand must be in this mode from the scene itself. An animator on game time would stand
    // still at scale 0, just when the hand is shown.
    EXPECT_EQ(handAnim->UpdateMode, engine::AnimatorUpdateMode::RealTime);

    auto toggler = g.engine.FindObjectsOfType<TextTutorialToggler>();
    ASSERT_EQ(toggler.size(), 1u);
    EXPECT_EQ(toggler.front()->GetTransform().Children().front()->Owner().Name(), "Instruction");
    engine::SceneObject* wait = g.Obj("Canvas/TextTutorial/Instruction/Wait");
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(wait->GetComponent<DestoryBeforeFreeze>(), nullptr) << "the hint's waiting line goes at the freeze";
    EXPECT_EQ(g.log.Count(engine::LogLevel::Error), 0u);
}

TEST(LessonsInTheGameScene, LevelOneTeachesTwiceByDoingThenLetsThePlayerBe) {
    Game g(1);
    // Counted during construction already: the listener is in place before the scene loads, and
    // the announcement does not wait for the menu.
    EXPECT_EQ(g.willShows, 1);
    EXPECT_FALSE(g.Shown("Canvas/TextTutorial/Instruction"));
    g.engine.Advance(0.5);
    g.Tap(PlayButton);
    // The first lesson's wait is measured from the tap on play, so the second spent on checking
    // the hint still counts towards it.
    const double played = engine::Time::RealTime();
    g.engine.Advance(1.0);
    EXPECT_TRUE(g.Shown("Canvas/TextTutorial/Instruction")) << "the written hint once the menu has gone";
    EXPECT_TRUE(g.Shown("Canvas/TextTutorial/Instruction/Wait"));

    for (int lesson = 1; lesson <= 2; ++lesson) {
        const double from = engine::Time::RealTime();
        ASSERT_TRUE(g.RunUntil([&] { return g.Frozen(); }, 8.0)) << "lesson " << lesson;
        // Lesson 1 counts from the tap on play, lesson 2 from the landing that ended the previous
        // round. The lower limits follow the arming waits of 4 s and 2 s, the latter with a tenth
        // of slack; the upper ones leave about two more seconds for the sweep to reach the
        // platform.
        const double waited = engine::Time::RealTime() - (lesson == 1 ? played : from);
        EXPECT_GE(waited, lesson == 1 ? 4.0 : 1.9) << "lesson " << lesson;
        EXPECT_LE(waited, lesson == 1 ? 6.0 : 4.0) << "within a few seconds, lesson " << lesson;
        EXPECT_TRUE(g.Shown("Canvas/FreezeTutorial/Hand"));
        // The crosshair stands over the next platform, which lies below it on the aim.
        ASSERT_TRUE(g.next);
        const Vector2 cross = g.Obj("Vevevod/Crosshair")->GetTransform().Position().XY();
        const engine::Bounds2D box = g.next->GetComponent<engine::BoxCollider2D>()->GetBounds();
        // Half the platform's width plus 0.3 of slack, because the freeze accepts an aim a little
        // beside the stored position.
        EXPECT_LE(std::fabs(cross.x - box.center.x), box.size.x * 0.5f + 0.3f) << "lesson " << lesson;
        EXPECT_GT(cross.y, box.center.y);

        // While time stands, the hand presses and the Vevevod hovers on, both in real time.
        const Vector2 hover = g.Obj("Vevevod/Figure")->GetTransform().LocalPosition().XY();
        const Vector2 press = g.Obj("Canvas/FreezeTutorial/Hand/Pointer")->GetTransform().LocalScale().XY();
        bool hovered = false, pressed = false;
        // The flags are gathered over 1.5 s, since a looping animation can pass through its
        // starting pose again; comparing only the last frame could miss the movement.
        for (int i = 0; i < 90; ++i) {
            g.engine.Frame(Dt);
            hovered = hovered || g.Obj("Vevevod/Figure")->GetTransform().LocalPosition().XY() != hover;
            pressed = pressed || g.Obj("Canvas/FreezeTutorial/Hand/Pointer")->GetTransform().LocalScale().XY() != press;
        }
        EXPECT_TRUE(hovered && pressed) << "lesson " << lesson;
        EXPECT_TRUE(g.Frozen()) << "it waits for the player";
        // The waiting line is destroyed at the first freeze, so there is nothing left to check in
        // the second lesson.
        if (lesson == 1) {
            EXPECT_EQ(g.Obj("Canvas/TextTutorial/Instruction/Wait"), nullptr) << "the wait is over";
        }

        // Taken before the tap, because the sweep may report again once time runs.
        const float frozenAt = g.swept;
        g.Tap(AnywhereHigh);
        EXPECT_FALSE(g.Frozen()) << "a tap anywhere reaches the control";
        EXPECT_FALSE(g.Shown("Canvas/FreezeTutorial/Hand"));
        // A miss ends the wait too, so it is reported as a miss straight away and not as six
        // seconds without a landing.
        ASSERT_TRUE(g.RunUntil([&] { return g.landings == lesson || g.misses > 0; }, 6.0));
        EXPECT_EQ(g.misses, 0) << "the tap the lesson asks for lands the frog, lesson " << lesson;
        EXPECT_EQ(g.jumpedAt, frozenAt) << "the jump goes from where the crosshair stood, lesson " << lesson;
        EXPECT_FALSE(g.Shown("Canvas/TextTutorial/Instruction")) << "the written hint goes at the first jump";
    }
    // One more frame completes the destruction asked for by the second landing.
    g.engine.Frame(Dt);
    EXPECT_TRUE(g.engine.FindObjectsOfType<FreezeTutorial>().empty()) << "gone for good after the second landing";
    EXPECT_EQ(g.Obj("Canvas/FreezeTutorial/Hand"), nullptr);
    // Long enough for another arming and several sweeps, so a third freeze would have shown up in
    // the count.
    g.engine.Advance(10.0);
    EXPECT_EQ(g.freezes, 2);
    EXPECT_FALSE(g.Shown("Canvas/TextTutorial/Instruction"));
    EXPECT_EQ(g.log.Count(engine::LogLevel::Error), 0u);
}

// Where a box of the game view lies on the canvas: world boxes through the game camera.
struct CanvasBox {
    Vector2 min, max;
    bool Overlaps(const CanvasBox& o) const {
        // Strict comparisons: boxes that merely touch do not overlap, so 0 to 10 and 10 to 20 are
        // clear of each other.
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

CanvasBox OnCanvas(engine::Vector2 worldMin, engine::Vector2 worldMax) {
    const engine::Camera& camera = *engine::Camera::Main();
    const Vector2 size{engine::Canvas::Width, engine::Canvas::Height};
    auto at = [&](Vector2 w) {
        const engine::Vector3 v = camera.WorldToViewportPoint({w.x, w.y, 0.0f});
        // Viewport coordinates run from 0 to 1, canvas ones from the centre. A viewport x of 0.5
        // becomes 0, and 0.75 becomes a quarter of the canvas width to the right. World boxes and
        // UI elements can then be compared directly.
        return Vector2{(v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y};
    };
    return {at(worldMin), at(worldMax)};
}

CanvasBox OnCanvas(const engine::UiElement& e) { return {e.min, e.min + e.size}; }

// At each freeze the written hint, the hand and its "Tap now!" keep clear of each other, of the frog
// and its platform, of the crosshair and the next platform, and the label of the side border.
TEST(LessonsInTheGameScene, HintsLeaveTheFrogThePlatformsAndEachOtherInSight) {
    Game g(1);
    g.engine.Advance(0.5);
    g.Tap(PlayButton);
    for (int lesson = 1; lesson <= 2; ++lesson) {
        SCOPED_TRACE("lesson " + std::to_string(lesson));
        // The sweep runs up to the ceiling and back while the player waits: its crosshair is never
        // under the written hint.
        int crossUnderHint = 0;
        ASSERT_TRUE(g.RunUntil(
            [&] {
            const Vector2 c = g.Obj("Vevevod/Crosshair")->GetTransform().Position().XY();
            // The crosshair is treated as a box 0.4 world units wide, centred on its position.
            const CanvasBox cross = OnCanvas(c - Vector2{0.2f, 0.2f}, c + Vector2{0.2f, 0.2f});
            // The layout is built anew each frame, as the crosshair moves. The condition may see
            // the last frame twice, which does not matter because the only accepted count is zero.
            for (const engine::UiElement& e : engine::UiLayout::Build())
                if (e.object->Path() == "Canvas/TextTutorial/Instruction/Backing" && OnCanvas(e).Overlaps(cross))
                    ++crossUnderHint;
            return g.Frozen();
            },
            8.0));
        EXPECT_EQ(crossUnderHint, 0) << "frames with the crosshair under the hint";
        g.engine.Advance(0.5);  // the hand's own animation has started
        ASSERT_TRUE(g.next);
        CanvasBox band{}, label{}, hand{};
        // Tells a hint that is on screen from one whose box was never filled in; without it an
        // empty box would pass for a hint that covers nothing.
        bool hintShown = false;
        for (const engine::UiElement& e : engine::UiLayout::Build()) {
            const std::string path = e.object->Path();
            // The comma keeps both assignments under the one condition.
            if (path == "Canvas/TextTutorial/Instruction/Backing") band = OnCanvas(e), hintShown = true;
            if (path == "Canvas/FreezeTutorial/Hand/Label") label = OnCanvas(e);
            if (path == "Canvas/FreezeTutorial/Hand/Pointer") hand = OnCanvas(e);
        }
        const auto bounds = [&](const char* path) {
            return g.Obj(path)->GetComponent<engine::BoxCollider2D>()->GetBounds();
        };
        const engine::Bounds2D frogBox = bounds("Frog");
        const CanvasBox frog = OnCanvas(frogBox.Min(), frogBox.Max() + Vector2{0.0f, 0.4f});  // with its eyes
        const engine::Bounds2D next = g.next->GetComponent<engine::BoxCollider2D>()->GetBounds();
        const Vector2 cross = g.Obj("Vevevod/Crosshair")->GetTransform().Position().XY();
        // A column as wide as the platform, from its underside up to 0.3 above the crosshair, or
        // to the platform's top if that is higher. It covers the space between the two as well,
        // where the player judges the aim.
        const CanvasBox aim = OnCanvas(next.Min(), {next.Max().x, std::max(next.Max().y, cross.y + 0.3f)});
        std::vector<std::pair<const char*, CanvasBox>> world{{"frog", frog}, {"next platform and crosshair", aim}};
        // Only the first jump starts from the ground, so it needs to stay in sight in lesson 1
        // alone.
        if (lesson == 1) {
            const engine::Bounds2D ground = bounds("Ground");
            world.emplace_back("starting platform", OnCanvas(ground.Min(), ground.Max()));
        }
        for (const auto& [what, box] : world) {
            if (lesson == 1) {
                ASSERT_TRUE(hintShown);
                EXPECT_FALSE(band.Overlaps(box)) << "the written hint covers the " << what;
            }
            EXPECT_FALSE(label.Overlaps(box)) << "\"Tap now!\" covers the " << what;
        }
        // The written hint goes at the first jump, so its box has no meaning in lesson 2.
        if (lesson == 1) {
            EXPECT_FALSE(band.Overlaps(label));
            EXPECT_FALSE(band.Overlaps(hand));
        }
        EXPECT_FALSE(label.Overlaps(hand));
        const CanvasBox border = OnCanvas(bounds("LeftBorder").Min(), bounds("LeftBorder").Max());
        // The border's collider reaches past the drawn bamboo; the label's box is nearly all text.
        EXPECT_GE(label.min.x - border.max.x, 20.0f) << "\"Tap now!\" keeps away from the bamboo";

        // The frog must land before the loop goes on, since the landing is what arms the second
        // lesson.
        g.Tap(AnywhereHigh);
        ASSERT_TRUE(g.RunUntil([&] { return g.landings == lesson; }, 6.0));
    }
}

TEST(LessonsInTheGameScene, LaterLevelsNeverShowThem) {
    // Any level past the first would do; 2 is the nearest to the one that teaches.
    Game g(2);
    EXPECT_EQ(g.willShows, 0);
    g.engine.Frame(Dt);
    EXPECT_TRUE(g.engine.FindObjectsOfType<FreezeTutorial>().empty());
    g.engine.Advance(0.5);
    g.Tap(PlayButton);
    // The hint is looked for on each of 600 frames, ten seconds in all, because a brief flash
    // would escape a check at the end. The same stretch outlasts the arming and several sweeps.
    for (int i = 0; i < 60 * 10; ++i) {
        g.engine.Frame(Dt);
        ASSERT_FALSE(g.Shown("Canvas/TextTutorial/Instruction"));
    }
    EXPECT_EQ(g.freezes, 0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// A window whose shape differs from the canvas, with a point that falls in the unused space beside
// or above it.
struct MarginCase {
    const char* name;
    int width, height;  // the window
    Vector2 margin;     // a point in the bars around the canvas
};

class LessonInAnyWindow : public ::testing::TestWithParam<MarginCase> {};

TEST_P(LessonInAnyWindow, ATapInTheBarsAroundTheCanvasReleasesTheFreeze) {
    const MarginCase& c = GetParam();
    Game g(1, c.width, c.height);
    const engine::PixelRect view = engine::Screen::GameView();
    // Guards the case itself: if the point lay on the canvas, the release below would prove
    // nothing about the bars.
    ASSERT_FALSE(view.Contains(c.margin)) << "the point lies outside the canvas";
    g.engine.Advance(0.5);
    // Converted from canvas coordinates, because the button's place in the window changes with
    // each size; the fixed PlayButton point fits only the 540 x 960 window.
    g.Tap(engine::UiLayout::CanvasToPixel({0.0f, -120.0f}, view));  // the menu's play button
    ASSERT_TRUE(g.RunUntil([&] { return g.Frozen(); }, 8.0));
    g.Tap(c.margin);
    EXPECT_FALSE(g.Frozen()) << "the player's tap reaches the lesson wherever it falls";
    // The released jump must also land, so a tap in the bars has the same effect as one on the
    // canvas.
    ASSERT_TRUE(g.RunUntil([&] { return g.landings == 1 || g.misses > 0; }, 6.0));
    EXPECT_EQ(g.misses, 0);
}

// The wide windows have their bars at the sides, tried near the left and the right edge; the tall
// one has them above and below, tried near the top, since window y grows downwards.
INSTANTIATE_TEST_SUITE_P(Windows, LessonInAnyWindow,
                         ::testing::Values(MarginCase{"Desktop", 960, 540, {20, 270}},
                                           MarginCase{"FullHd", 1920, 1080, {1900, 1000}},
                                           MarginCase{"TallPhone", 1170, 2532, {585, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
