#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"
#include "game/core/GameEvents.h"
#include "game/ui/ExtraHardJumpShower.h"
#include "game/ui/SuperlativeShower.h"
#include "support/GameSceneRun.h"

namespace {

constexpr double Dt = 1.0 / 60.0;
using MoveType = PlatformMoveAssignerEvents::MoveType;

const char* const A = "sprites/praise_0.svg";
const char* const B = "sprites/praise_1.svg";
const char* const C = "sprites/praise_2.svg";
const char* const Done = "sprites/level_complete.svg";

// The praise pop-up and the extra-hard-jump notice, each with an animator whose "show" trigger
// leads to a state named Show.
nlohmann::json PraiseScene(std::vector<std::string> superlatives, bool testShow = false) {
    const auto states = nlohmann::json::parse(R"({"Idle": {"entry": true}, "Show": {"length": 1, "next": "Idle"},
                                                  "*": {"on": {"show": "Show"}}})");
    nlohmann::json scene = nlohmann::json::parse(R"({"scene": "game", "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Praise", "components": [{"type": "Image"}, {"type": "Animator"},
           {"type": "SuperlativeShower", "LevelComplete": "sprites/level_complete.svg"}]},
        {"name": "Notice", "components": [{"type": "Animator"}, {"type": "ExtraHardJumpShower"}]}]}]})");
    auto& canvas = scene["objects"][0]["children"];
    canvas[0]["components"][1]["States"] = states;
    canvas[0]["components"][2]["Superlatives"] = superlatives;
    canvas[0]["components"][2]["TestShow"] = testShow;
    canvas[1]["components"][0]["States"] = states;
    return scene;
}

struct Praise {
    engine::Engine engine{engine::Random::CurrentSeed()};  // the seed the test chose before building it
    std::int64_t shown = 0;
    engine::Listener<> onShowPraise{SuperlativeShowerEvents::OnShowPraise, [this] { ++shown; }};

    explicit Praise(const nlohmann::json& scene) {
        auto file = engine::SceneFile::Parse(scene.dump(), "game.json");
        engine.RegisterScene("game", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("game");
        engine.Frame(Dt);
    }
    engine::SceneObject& Obj() { return *engine.ActiveScene().Find("Canvas/Praise"); }
    engine::Image& Image() { return *Obj().GetComponent<engine::Image>(); }
    std::string Picture() { return Image().Sprite ? Image().Sprite.Path() : ""; }
    std::int64_t Shown() const { return shown; }
    // Whether the animator took a "show" trigger since the last call.
    bool TookShow() {
        engine::Animator& a = *Obj().GetComponent<engine::Animator>();
        engine.Frame(Dt);
        const bool shown = a.IsInState("Show");
        a.Play("Idle");
        return shown;
    }
};

void Assign(MoveType type) { PlatformMoveAssignerEvents::OnAssign.Raise(type); }
void Land(bool last = false) { FrogLandDetectorEvents::OnLand.Raise({0.0f, 2.0f}, nullptr, last); }
void RatioReset() { PlatformCreatorEvents::OnRatioReset.Raise(); }

// One landing on a moving platform: the platform was assigned its movement when created, then landed on.
std::string DrawOne(Praise& p) {
    Assign(MoveType::Horizontal);
    Land();
    return p.Picture();
}

TEST(SuperlativeShower, DrawsEachPictureOncePerCycleAndNeverTheSameTwiceInARow) {
    for (std::uint64_t seed : {1u, 2u, 3u, 7u, 42u}) {
        engine::Random::Seed(seed);
        Praise p(PraiseScene({A, B, C}));
        std::string prev;
        for (int cycle = 0; cycle < 30; ++cycle) {
            std::set<std::string> drawn;
            for (int k = 0; k < 3; ++k) {
                const std::string s = DrawOne(p);
                EXPECT_NE(s, prev) << "seed " << seed << " cycle " << cycle << " draw " << k;
                drawn.insert(s);
                prev = s;
            }
            EXPECT_EQ(drawn, (std::set<std::string>{A, B, C})) << "seed " << seed << " cycle " << cycle;
        }
        EXPECT_EQ(p.Shown(), 90);
    }
}

// Pictures the bag cannot draw without a repeat: the guard shows the one left again, and no
// pictures at all show nothing; the draw always ends.
struct BagCase {
    const char* name;
    std::vector<std::string> superlatives;
    std::set<std::string> seen;
    int shown;  // of 12 landings
};

class GuardedBag : public ::testing::TestWithParam<BagCase> {};

TEST_P(GuardedBag, NeverHangsOnASingleOrRepeatedEntry) {
    const BagCase& c = GetParam();
    Praise p(PraiseScene(c.superlatives));
    const std::string before = p.Picture();
    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        const std::string s = DrawOne(p);
        if (s != before || c.shown) seen.insert(s);
    }
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(p.Shown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Bags, GuardedBag,
                         ::testing::Values(BagCase{"Single", {A}, {A}, 12}, BagCase{"Twice", {A, A}, {A}, 12},
                                           BagCase{"RepeatAmongOthers", {A, B, A}, {A, B}, 12},
                                           BagCase{"Empty", {}, {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A landing brings at most one praise picture: from the landing when the platform landed on moved,
// from the width reset (raised while the next platform is created, before its movement) when it did not.
struct TimingCase {
    const char* name;
    MoveType landedOn;
    bool widthResets;
    bool fromLanding, fromReset;
};

class PraiseTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(PraiseTiming, OnePictureAtMostPerLanding) {
    const TimingCase& c = GetParam();
    Praise p(PraiseScene({A, B, C}));
    Assign(c.landedOn);
    Land();
    EXPECT_EQ(p.TookShow(), c.fromLanding);
    if (c.widthResets) RatioReset();
    Assign(MoveType::Horizontal);  // the next platform moves: it does not count for this landing
    EXPECT_EQ(p.TookShow(), c.fromReset);
    EXPECT_EQ(p.Shown(), (c.fromLanding ? 1 : 0) + (c.fromReset ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Landings, PraiseTiming,
                         ::testing::Values(TimingCase{"Horizontal", MoveType::Horizontal, false, true, false},
                                           TimingCase{"Vertical", MoveType::Vertical, false, true, false},
                                           TimingCase{"Still", MoveType::None, false, false, false},
                                           TimingCase{"StillThenWidthReset", MoveType::None, true, false, true},
                                           TimingCase{"MovingThenWidthReset", MoveType::Horizontal, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SuperlativeShower, LastPlatformShowsLevelCompleteAtFiveTimesItsSizeAndDrawsNothing) {
    Praise p(PraiseScene({A, B, C}));
    EXPECT_FALSE(p.Image().PreserveAspect);
    Assign(MoveType::Horizontal);  // even a moving last platform brings only the level-complete picture
    Land(true);
    EXPECT_EQ(p.Picture(), Done);
    EXPECT_TRUE(p.Image().PreserveAspect);
    EXPECT_EQ(p.Obj().GetTransform().LocalScale(), (engine::Vector3{5, 5, 5}));
    EXPECT_TRUE(p.TookShow());
    EXPECT_EQ(p.Shown(), 0);
    // The bag is untouched: the next three draws are still one whole cycle.
    std::set<std::string> drawn;
    for (int k = 0; k < 3; ++k) drawn.insert(DrawOne(p));
    EXPECT_EQ(drawn.size(), 3u);
}

TEST(SuperlativeShower, TestShowPraisesEveryLandingAndSaysSo) {
    engine::LogCapture log;
    Praise p(PraiseScene({A, B, C}, true));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Disable TestShow before building!"));
    for (int i = 0; i < 4; ++i) {
        Assign(MoveType::None);
        Land();
        EXPECT_TRUE(p.TookShow()) << i;
    }
    EXPECT_EQ(p.Shown(), 4);
}

TEST(PraiseInstances, ASecondCopyRemovesItsOwnObject) {
    Praise p(PraiseScene({A, B}));
    SuperlativeShower* praise = SuperlativeShower::Instance.Get();
    ExtraHardJumpShower* notice = ExtraHardJumpShower::Instance.Get();
    engine::SceneObject& canvas = *p.engine.ActiveScene().Find("Canvas");
    engine::SceneObject& again = p.engine.ActiveScene().CreateObject("Again", &canvas);
    again.AddComponent<engine::Image>();
    again.AddComponent<engine::Animator>();
    again.AddComponent<SuperlativeShower>();
    again.AddComponent<ExtraHardJumpShower>();
    EXPECT_TRUE(again.IsDestroyPending());
    {
        // Until the copy is gone at the end of the frame, only the first one answers.
        engine::LogCapture log;
        Land(true);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(p.Picture(), Done);
    }
    p.engine.Frame(Dt);
    EXPECT_EQ(SuperlativeShower::Instance.Get(), praise);
    EXPECT_EQ(ExtraHardJumpShower::Instance.Get(), notice);
    EXPECT_EQ(p.engine.ActiveScene().Find("Canvas/Again"), nullptr);
}

TEST(ExtraHardJumpShower, ShowSetsTheShowTrigger) {
    Praise p(PraiseScene({A, B}));
    engine::Animator& a = *p.engine.ActiveScene().Find("Canvas/Notice")->GetComponent<engine::Animator>();
    ExtraHardJumpShower::Instance->Show();
    p.engine.Frame(Dt);
    EXPECT_TRUE(a.IsInState("Show"));
}

// The game scene's pop-ups: enough different praise pictures, and both "show" animations make
// their picture visible and fade it out again.
TEST(PraiseInGameScene, BothPopUpsShowAndFade) {
    GameSceneRun game;
    SuperlativeShower& praise = game.Get<SuperlativeShower>("Canvas/Praise");
    std::set<std::string> pictures;
    for (const auto& s : praise.Superlatives) pictures.insert(s.Path());
    EXPECT_GE(pictures.size(), 5u);
    EXPECT_EQ(pictures.size(), praise.Superlatives.size()) << "no picture twice";
    EXPECT_TRUE(praise.LevelComplete);
    EXPECT_FALSE(praise.TestShow);
    ASSERT_TRUE(ExtraHardJumpShower::Instance);
    game.Play();

    for (const char* path : {"Canvas/Praise", "Canvas/ExtraHardJump"}) {
        engine::Image& image = game.Get<engine::Image>(path);
        EXPECT_EQ(image.Color.a, 0.0f) << path << " hidden until shown";
        if (std::string(path) == "Canvas/Praise") {
            Assign(MoveType::Horizontal);
            Land();
        } else {
            ExtraHardJumpShower::Instance->Show();
        }
        game.engine.Advance(0.3);
        EXPECT_GT(image.Color.a, 0.9f) << path;
        game.engine.Advance(2.0);
        EXPECT_EQ(image.Color.a, 0.0f) << path << " gone again";
    }
}

// The clash a player meets when the width starts over at a sideways platform: the praise (width
// reset) and the extra-hard-jump notice (drama) start in the same step. Neither may cover the other.
TEST(PraiseInGameScene, APraiseAndTheNoticeStartedTogetherAreBothSeen) {
    GameSceneRun game;
    game.Play();
    Assign(MoveType::None);
    RatioReset();                  // the platform landed on stood still: praise
    Assign(MoveType::Horizontal);  // the next one moves sideways: drama and its notice
    engine::Image& praise = game.Get<engine::Image>("Canvas/Praise");
    engine::Image& notice = game.Get<engine::Image>("Canvas/ExtraHardJump");
    // Both tilt a little as they pop up: a box grown by this much holds the tilted picture.
    constexpr float Tilt = 30.0f;  // canvas units
    int together = 0;
    for (int frame = 0; frame < 100; ++frame) {
        game.engine.Frame(Dt);
        const engine::UiElement *p = nullptr, *n = nullptr;
        const std::vector<engine::UiElement> drawn = engine::UiLayout::Build();
        for (const engine::UiElement& e : drawn) {
            if (e.graphic == &praise) p = &e;
            if (e.graphic == &notice) n = &e;
        }
        ASSERT_TRUE(p && n);
        if (praise.Color.a < 0.01f || notice.Color.a < 0.01f) continue;
        ++together;
        const bool apart =
            p->min.x + p->size.x + Tilt < n->min.x - Tilt || n->min.x + n->size.x + Tilt < p->min.x - Tilt ||
            p->min.y + p->size.y + Tilt < n->min.y - Tilt || n->min.y + n->size.y + Tilt < p->min.y - Tilt;
        ASSERT_TRUE(apart) << "frame " << frame << ": praise at (" << p->min.x << ", " << p->min.y << ") size ("
                           << p->size.x << ", " << p->size.y << "), notice at (" << n->min.x << ", " << n->min.y
                           << ") size (" << n->size.x << ", " << n->size.y << ")";
        EXPECT_TRUE(p->min.y >= -engine::Canvas::Height / 2 && n->min.y + n->size.y <= engine::Canvas::Height / 2)
            << "both inside the view, frame " << frame;
    }
    EXPECT_GT(together, 45) << "the two are seen together for most of the praise's show";
}

}  // namespace
