/*
 * Tests how the centre of the next platform is chosen: a random point on the aimed path, a slanted
 * look down from it, then a rejection if something is in the way, the place is too low or a side
 * border is too near. All tests but the last build a Placement, a small scene that records
 * OnSelectPos and OnFail, and either position platforms in it or put fixed candidates to a single
 * rule. The chain test adds a VevevodMover, so that a rejection leads to a new aim until a place
 * is accepted. The last test plays the real game and measures accepted centres against its
 * borders. A seed has to be set before the Placement is built, because its engine takes the
 * current one on construction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneFile.h"
#include "engine/events/Event.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider2D.h"
#include "game/core/GameEvents.h"
#include "game/core/PlatformDestroyer.h"
#include "game/core/PlayedGame.h"
#include "game/core/SideBorder.h"
#include "game/platforms/PlatformCreator.h"
#include "game/platforms/PlatformPositioner.h"
#include "game/player/PathMover.h"
#include "game/player/PlayScene.h"
#include "game/player/VevevodMover.h"

using engine::Vector2;
using namespace playscene;

namespace {

constexpr float FrogWidth = 0.6f;
constexpr float FrogHeight = 0.5f;
constexpr float PlatformWidth = 3.276102f;  // as the template's look
// Room needed between a full-width platform's centre and a side border: 0.6 + 1.638 + 0.05 = about
// 2.288. The border tests put their faces just inside and just outside this value.
constexpr float FullReach = FrogWidth + PlatformWidth * 0.5f + 0.05f;

// Width here must stay equal to PlatformWidth, or FullReach no longer matches the platforms that
// the creator builds.
constexpr const char* Templates = R"({
  "scene": "templates",
  "templates": [{"name": "Platform", "components": [{"type": "PlatformLook", "Width": 3.276102}]}, {"name": "Poof"}]
})";

// The frog at frogPos, the probe, the platform creator, plus whatever a test adds.
struct Placement {
    // Declared before the engine, so it is destroyed after it and the templates' file outlives the
    // scene that uses them.
    std::shared_ptr<engine::SceneFile> file = engine::SceneFile::Parse(Templates, "templates");
    engine::Engine engine{engine::Random::CurrentSeed()};  // the seed the test chose before building it
    PlatformPositioner* positioner = nullptr;
    PlatformCreator* creator = nullptr;
    engine::Rigidbody2D* probe = nullptr;
    std::vector<std::pair<Vector2, float>> selected;
    int fails = 0;
    // Both listeners capture this, so a Placement must stay where it was built. As members they
    // exist before the constructor body loads the scene, so events raised during loading would be
    // recorded too.
    engine::Listener<Vector2, float> onSelect{PlatformPositionerEvents::OnSelectPos,
                                              [this](Vector2 p, float t) { selected.emplace_back(p, t); }};
    engine::Listener<> onFail{PlatformPositionerEvents::OnFail, [this] { ++fails; }};

    explicit Placement(const std::function<void(engine::Scene&)>& extra = {}, Vector2 frogPos = {0, 0}) {
        Load(engine, [&](engine::Scene& s) {
            auto& frog = Object(s, "Frog", frogPos);
            Body(frog, engine::BodyType::Kinematic);
            auto& frogBox = Box(frog, {FrogWidth, FrogHeight});
            auto& c = Object(s, "Creator", {0, 0});
            creator = &Add<PlatformCreator>(c);
            creator->PlatformTemplate = file->GetTemplate("Platform");
            creator->CreatePoof = file->GetTemplate("Poof");
            creator->Frog = &frogBox;
            // Each platform built halves the width of the next one; the test of narrower platforms
            // relies on this.
            creator->RatioDropRate = 0.5f;
            // Runs after the frog exists, so extra can find it, and before the probe is added, so
            // that a component from extra can subscribe ahead of the positioner.
            if (extra) extra(s);
            // Starts far from any path used here, so a probe found on a path point was moved there
            // by the positioner.
            auto& p = Object(s, "Probe", {0, -20});
            probe = &Body(p, engine::BodyType::Kinematic);
            Add<PathMover>(p);
            positioner = &Add<PlatformPositioner>(p);
            positioner->Frog = &frogBox;
        });
    }
};

struct LookCase {
    const char* name;
    Vector2 segment;  // a one-segment path from the frog
    float lean;       // expected lean of the look-down from straight down, positive toward +x
};

class LookDown : public ::testing::TestWithParam<LookCase> {};

// Repeats the placement 50 times because both the path point and the length of the look are
// random. Each accepted centre is split back into probe point and look, and the look's length and
// direction are checked separately.
TEST_P(LookDown, ThePlatformCentreIsTheEndOfALeaningLookFromARandomPathPoint) {
    const LookCase& c = GetParam();
    Placement p;
    const AimedPath path = MakePath({c.segment});
    const float length = c.segment.Magnitude();
    const Vector2 along = c.segment.Normalized();
    const float leanRad = c.lean * 3.14159265f / 180.0f;
    for (int i = 0; i < 50; ++i) {
        p.positioner->PositionNextPlatform(path, {0, 0});
        ASSERT_EQ(p.selected.size(), static_cast<std::size_t>(i + 1)) << "open space accepts every attempt";
        const auto [pos, t] = p.selected.back();
        EXPECT_GE(t, 0.7f);
        EXPECT_LE(t, 1.0f);
        // The frog stands at the origin, so the path point is just the direction times the
        // travelled length. PathMover::Gap scales the path's length in addition to t.
        const Vector2 probe = along * (length * t * PathMover::Gap);
        EXPECT_NEAR(p.probe->Position().x, probe.x, 1e-4f) << "the probe stays on the path point";
        EXPECT_NEAR(p.probe->Position().y, probe.y, 1e-4f);
        const Vector2 look = pos - probe;
        // With a frog height of 0.5 the look is between 0.5 + 0.5 = 1.0 and 3 * 0.5 = 1.5 long.
        EXPECT_GE(look.Magnitude(), FrogHeight + 0.5f - 1e-4f);
        EXPECT_LE(look.Magnitude(), 3 * FrogHeight + 1e-4f);
        EXPECT_NEAR(look.Normalized().x, std::sin(leanRad), 1e-4f);
        EXPECT_NEAR(look.Normalized().y, -std::cos(leanRad), 1e-4f);
    }
    EXPECT_EQ(p.fails, 0);
}

// The lean follows the sign of the segment's x, and the straight-up case pins down that x = 0
// counts as leftward.
INSTANTIATE_TEST_SUITE_P(Paths, LookDown,
                         ::testing::Values(LookCase{"StraightUpLeansLeft", {0, 10}, -10},
                                           LookCase{"RightwardLeansRight", {3, 10}, 10},
                                           LookCase{"LeftwardLeansLeft", {-3, 10}, -10}),
                         [](const auto& info) { return std::string(info.param.name); });

class LookDownBlocked : public ::testing::TestWithParam<const char*> {};

TEST_P(LookDownBlocked, ALookThatCrossesAnyColliderIsRejected) {
    const std::string kind = GetParam();
    // A thin post left of a straight-up path: every look-down crosses it and ends clear beyond it.
    Placement p([&](engine::Scene& s) {
        // The post covers x from -0.12 to -0.06. A look starts at x = 0 and, leaning 10 degrees
        // over a length of 1.0 to 1.5, ends between about -0.17 and -0.26, so its end alone would
        // not touch the post.
        auto& post = StaticBox(s, "Post", {-0.09f, 10}, {0.06f, 20});
        // "wall" gets neither component: a bare collider must block the look as well.
        if (kind == "platform") Add<PlatformDestroyer>(post);
        if (kind == "border") Add<SideBorder>(post);
    });
    // No VevevodMover is in this scene, so a failure brings no new aim and each call gives exactly
    // one OnFail.
    for (int i = 0; i < 50; ++i) p.positioner->PositionNextPlatform(MakePath({{0, 10}}), {0, 0});
    EXPECT_EQ(p.fails, 50);
    EXPECT_TRUE(p.selected.empty());
}

INSTANTIATE_TEST_SUITE_P(Obstacles, LookDownBlocked, ::testing::Values("platform", "wall", "border"));

TEST(HeightRule, ExactlyOnePointTwoFrogHeightsAboveTheFrogIsHighEnough) {
    Placement p({}, {0, 1});
    p.positioner->PositionNextPlatform(MakePath({{0, 10}}), {0, 1});
    // 1 + 1.2 * 0.5 = 1.6. The limit itself is accepted while the nearest float below it is not,
    // so the comparison must be strict and without a tolerance. The frog stands at y = 1 to show
    // that the height counts from the frog, not from the world's origin.
    const float exact = 1.0f + 1.2f * FrogHeight;
    EXPECT_FALSE(p.positioner->IsTooLow({0, exact}));
    EXPECT_TRUE(p.positioner->IsTooLow({0, std::nextafter(exact, 0.0f)}));
    EXPECT_TRUE(p.positioner->IsTooLow({0, 1.0f}));
}

struct SideCase {
    const char* name;
    float side;   // +1 a border to the right of the candidate, -1 to the left
    float gap;    // distance from the candidate to the border's face, beyond the full reach
    bool marked;  // the border carries SideBorder
    bool tooClose;
};

class SideRule : public ::testing::TestWithParam<SideCase> {};

TEST_P(SideRule, OnlyASideBorderWithinTheReachRejects) {
    const SideCase& c = GetParam();
    constexpr Vector2 Candidate{0.5f, 5.0f};
    Placement p([&](engine::Scene& s) {
        // For RightInside the face is at 0.5 + 2.288 - 0.005 = 2.783. The border is 1 wide, so its
        // centre lies another 0.5 beyond the face.
        const float face = Candidate.x + c.side * (FullReach + c.gap);
        auto& border = StaticBox(s, "Border", {face + c.side * 0.5f, 5}, {1, 20});
        if (c.marked) Add<SideBorder>(border);
    });
    EXPECT_EQ(p.positioner->IsTooCloseToSides(Candidate), c.tooClose);
    EXPECT_EQ(p.positioner->IsCloseToSide(Candidate, {c.side, 0}), c.tooClose);
    // Nothing stands on the other side, so a hit here would mean that the direction is ignored.
    EXPECT_FALSE(p.positioner->IsCloseToSide(Candidate, {-c.side, 0}));
}

INSTANTIATE_TEST_SUITE_P(Reach, SideRule,
                         ::testing::Values(SideCase{"RightInside", 1, -0.005f, true, true},
                                           SideCase{"RightOutside", 1, 0.005f, true, false},
                                           SideCase{"LeftInside", -1, -0.005f, true, true},
                                           SideCase{"LeftOutside", -1, 0.005f, true, false},
                                           SideCase{"PlainWallInsideRight", 1, -0.5f, false, false},
                                           SideCase{"PlainWallInsideLeft", -1, -0.5f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GapCase {
    const char* name;
    float gap;  // from the candidate to the border's face; below 0 the candidate is inside the border
    bool tooClose;
};

// GoogleTest calls this to print the parameter; otherwise it would dump the struct's raw bytes,
// including the name's pointer value.
void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class BorderGap : public ::testing::TestWithParam<GapCase> {};

// The candidate on the border's face, or in it, is as close as a candidate can be.
TEST_P(BorderGap, ASideBorderRejectsUpToItsFaceAndInsideIt) {
    const GapCase& c = GetParam();
    constexpr Vector2 Candidate{0.5f, 5.0f};
    // Each side gets its own Placement, so only one border exists at a time and a rejection can't
    // come from the opposite one.
    for (float side : {1.0f, -1.0f}) {
        Placement p([&](engine::Scene& s) {
            // A negative gap moves the face past the candidate: with -0.3 on the right the border
            // covers x from 0.2 to 1.2, around the candidate at 0.5.
            const float face = Candidate.x + side * c.gap;
            Add<SideBorder>(StaticBox(s, "Border", {face + side * 0.5f, 5}, {1, 20}));
        });
        EXPECT_EQ(p.positioner->IsTooCloseToSides(Candidate), c.tooClose) << (side > 0 ? "right" : "left");
    }
}

INSTANTIATE_TEST_SUITE_P(Gaps, BorderGap,
                         ::testing::Values(GapCase{"WellClear", FullReach + 1.0f, false},
                                           GapCase{"JustClear", FullReach + 0.005f, false},
                                           GapCase{"JustWithinReach", FullReach - 0.005f, true},
                                           GapCase{"FiveHundredThousandthsOff", 5e-5f, true},
                                           GapCase{"OnTheFace", 0.0f, true}, GapCase{"Inside", -0.3f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SideRule, NarrowerPlatformsMayComeCloserToTheBorders) {
    constexpr Vector2 Candidate{0, 5};
    // The full reach of 2.288 passes this face, but at half width the reach is 0.6 + 0.819 + 0.05
    // = 1.469 and stays clear of it.
    constexpr float Face = 2.0f;  // inside the full reach, outside the reach of a half-width platform
    Placement p([&](engine::Scene& s) { Add<SideBorder>(StaticBox(s, "Border", {Face + 0.5f, 5}, {1, 20})); });
    EXPECT_TRUE(p.positioner->IsTooCloseToSides(Candidate));
    PlatformPositionerEvents::OnSelectPos.Raise({0, 3}, 0.8f);  // the creator builds one; the next is half as wide
    ASSERT_FLOAT_EQ(p.creator->CurrWidth(), 0.5f * PlatformWidth);
    EXPECT_FALSE(p.positioner->IsTooCloseToSides(Candidate));
}

// Lifts a lid over the frog after a given number of aims; it subscribes before the positioner.
struct LidLifter : engine::Component {
    int aimsBeforeLift = 0;
    int aims = 0;
    engine::SceneObject* lid = nullptr;
    std::uintptr_t lowest = UINTPTR_MAX, highest = 0;
    void WhenEnabled() override { VevevodMoverEvents::OnReset.Subscribe<&LidLifter::Aim>(this); }
    void WhenDisabled() override { VevevodMoverEvents::OnReset.Unsubscribe<&LidLifter::Aim>(this); }
    void Aim(AimedPath, Vector2) {
        // The address of a local stands for the current stack depth; volatile keeps the variable
        // from being optimised away.
        volatile char marker = 0;
        const auto at = reinterpret_cast<std::uintptr_t>(&marker);
        lowest = std::min(lowest, at);
        highest = std::max(highest, at);
        // The path of this aim was already made under the lid, so lifting it only helps the aims
        // that follow.
        if (++aims > aimsBeforeLift && lid->ActiveSelf()) lid->SetActive(false);
    }
};

TEST(PlacementChain, HundredThousandRejectedPlacesEndInOnePlatform) {
    // Must stay well below VevevodMover::MaxAimsPerReset, or the Vevevod gives up before a place
    // can be accepted.
    constexpr int Rejections = 100000;
    engine::Random::Seed(11);
    LidLifter* lifter = nullptr;
    VevevodMover* vevevod = nullptr;
    Placement p([&](engine::Scene& s) {
        // Under the lid every path stays below one frog height: every place is too low.
        auto& lid = StaticBox(s, "Lid", {0, 1.25f}, {5.4f, 0.5f});
        StaticBox(s, "Ceiling", {0, 9.25f}, {5.4f, 0.5f});
        for (float side : {-1.0f, 1.0f}) Add<SideBorder>(StaticBox(s, "Border", {side * 3.2f, 5}, {1, 20}));
        auto& l = Object(s, "Lifter", {0, 0});
        lifter = &Add<LidLifter>(l);
        lifter->aimsBeforeLift = Rejections;
        lifter->lid = &lid;
        auto& v = Object(s, "Vevevod", {0, 0});
        Body(v, engine::BodyType::Kinematic);
        Add<PathMover>(v);
        vevevod = &Add<VevevodMover>(v);
        vevevod->Frog = s.Find("Frog")->GetComponent<engine::Rigidbody2D>();
    });
    int created = 0;
    engine::Listener<engine::SceneObject*> onCreate(PlatformCreatorEvents::OnCreate,
                                                    [&](engine::SceneObject*) { ++created; });
    // Starts the first aim. No frame is stepped afterwards, so the whole chain of rejections and
    // retries has to finish within this call.
    LevelTrackerEvents::OnAfterInit.Raise();
    // At least, not exactly: once the lid is gone, a place can still fail, for instance when it is
    // too near a border.
    EXPECT_GE(p.fails, Rejections);
    EXPECT_EQ(lifter->aims, p.fails + 1) << "every rejection got a fresh aim and a fresh attempt";
    ASSERT_EQ(p.selected.size(), 1u) << "the first accepted place ends the chain";
    EXPECT_EQ(created, 1);
    // Nested retries would add at least one stack frame per rejection, and 100000 of them would
    // far exceed 16 KiB.
    EXPECT_LT(lifter->highest - lifter->lowest, 16u * 1024u) << "the retries must not nest";
    EXPECT_GE(p.selected[0].first.y, 1.2f * FrogHeight);
}

// On the real scene, every accepted centre leaves room for half its platform and a frog before each border.
TEST(SideRuleInTheGame, EveryAcceptedCentreClearsBothBorders) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        played::PlayedGame game(app::BotKind::Perfect, seed);
        // Looks the borders up anew each time, because the game may replace its scene during the
        // run.
        auto faces = [&] {
            const float left =
                game.Scene().Find("LeftBorder")->GetComponent<engine::BoxCollider2D>()->GetBounds().Max().x;
            const float right =
                game.Scene().Find("RightBorder")->GetComponent<engine::BoxCollider2D>()->GetBounds().Min().x;
            return std::pair{left, right};
        };
        const float frogWidth = game.Scene().Find("Frog")->GetComponent<engine::BoxCollider2D>()->GetBounds().size.x;
        int accepted = 0;
        float closest = 1e9f;
        engine::Listener<Vector2, float> onSelect{PlatformPositionerEvents::OnSelectPos,
                                                  [&](Vector2 pos, float) {
            const float reach = frogWidth + PlatformCreator::Instance->CurrWidth() * 0.5f + 0.05f;
            const auto [left, right] = faces();
            // Keeps the smallest spare room over the run. A centre 2.5 from the nearer face with a
            // reach of 2.288 leaves 0.212; a negative value means that the platform came too
            // close.
            closest = std::fmin(closest, std::fmin(pos.x - left, right - pos.x) - reach);
            ++accepted;
                                                  }};
        for (int frame = 0; frame < 60 * 240 && accepted < 60; ++frame) game.Step();
        // Without this the next check could pass on the initial 1e9 with no platform placed at
        // all.
        EXPECT_GE(accepted, 20);
        EXPECT_GE(closest, -1e-4f);
    }
}

}  // namespace
