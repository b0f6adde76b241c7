/*
 * Checks the line drawn from the frog to the Vevevod: which points it has and when it is visible.
 * A reset event carries the aimed path and the frog's position, and each running frame then
 * rebuilds the points from the two bodies, adding a corner when it lies between them in height.
 * Visibility follows other events: a created platform shows the line after ShowDelay, a fall hides
 * it and drops shows still pending, and level completion removes the object. Tests raise these
 * events by hand and step the engine by single frames or short spans.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/render/LineRenderer.h"
#include "game/core/GameEvents.h"
#include "game/player/PathLine.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr double Dt = 1.0 / 60.0;  // one fixed step per frame

// Without bodies the two references are left out of the PathLine while the Frog and Fly objects
// stay in the scene, so creation fails on the references alone. The refs text ends in a comma
// because ShowDelay follows it.
std::string LineScene(float showDelay, bool withBodies = true) {
    const std::string refs = withBodies ? R"("Frog": "Frog", "Fly": "Fly", )" : "";
    return R"({"scene": "t", "objects": [
      {"name": "Frog", "components": [{"type": "Rigidbody2D", "Type": "Kinematic"}]},
      {"name": "Fly", "components": [{"type": "Rigidbody2D", "Type": "Kinematic"}]},
      {"name": "Line", "components": [{"type": "LineRenderer"},
         {"type": "PathLine", )" +
           refs + R"("ShowDelay": )" + std::to_string(showDelay) + "}]}]}";
}

// Runs no frame after loading, so a test can look at the line exactly as creation left it.
struct LineScene_ {
    engine::Engine engine;
    explicit LineScene_(float showDelay = 0.5f, bool withBodies = true) {
        auto file = engine::SceneFile::Parse(LineScene(showDelay, withBodies), "fixture");
        engine.RegisterScene("t", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("t");
    }
    engine::Scene& Scene() { return engine.ActiveScene(); }
    engine::Rigidbody2D& Body(const char* name) { return *Scene().Find(name)->GetComponent<engine::Rigidbody2D>(); }
    engine::LineRenderer& Line() { return *Scene().Find("Line")->GetComponent<engine::LineRenderer>(); }
    void Place(Vector2 frog, Vector2 fly) {
        Body("Frog").SetPosition(frog);
        Body("Fly").SetPosition(fly);
    }
};

struct PointsCase {
    const char* name;
    std::optional<std::vector<Vector2>> aim;  // segments from (0, 0); none: no aim drawn yet
    Vector2 frog, fly;                        // the bodies now
    std::vector<Vector3> line;
};

class PathLinePoints : public ::testing::TestWithParam<PointsCase> {};

// One-segment aim ends at (2, 6); the bounced aim turns at (3, 3) and ends at (1, 7).
const std::vector<Vector2> Straight{{2, 6}};
const std::vector<Vector2> Bounced{{3, 3}, {-2, 4}};

TEST_P(PathLinePoints, LineRunsFromTheFrogThroughThePassedCornersToTheVevevod) {
    const PointsCase& c = GetParam();
    LineScene_ t;
    // The aim has to be raised before the frame that rebuilds the points. When it is left out, the
    // line stays at the single point (0, 0, 0) even though the bodies have been placed.
    if (c.aim) VevevodMoverEvents::OnReset.Raise(MakePath(*c.aim), {0.0f, 0.0f});
    t.Place(c.frog, c.fly);
    t.engine.Frame(Dt);
    EXPECT_EQ(t.Line().Positions, c.line);
    // Asking for the points directly must agree with what the frame wrote into the renderer.
    EXPECT_EQ(t.Scene().Find("Line")->GetComponent<PathLine>()->CalcCurrPos(), c.line);
}

// The corner lies at height 3. It is drawn with the frog at 1 and the Vevevod at 5, but not with
// the Vevevod at 2 or the frog at 3.5. When either body is exactly on the corner the point appears
// once, not twice.
INSTANTIATE_TEST_SUITE_P(
    Aims, PathLinePoints,
    ::testing::Values(
        PointsCase{"NoAimYet", std::nullopt, {0, 0}, {2, 5}, {{0, 0, 0}}},
        PointsCase{"Straight", Straight, {0, 0}, {1.9f, 5.7f}, {{0, 0, 0}, {1.9f, 5.7f, 0}}},
        PointsCase{"BouncedVevevodBeforeTheCorner", Bounced, {0, 0}, {2, 2}, {{0, 0, 0}, {2, 2, 0}}},
        PointsCase{"BouncedVevevodPastTheCorner", Bounced, {0, 0}, {2, 5}, {{0, 0, 0}, {3, 3, 0}, {2, 5, 0}}},
        PointsCase{"BouncedVevevodAtTheCornerHeight", Bounced, {0, 0}, {3, 3}, {{0, 0, 0}, {3, 3, 0}}},
        PointsCase{"GlidingFrogPastTheCorner", Bounced, {2.5f, 3.5f}, {2, 5}, {{2.5f, 3.5f, 0}, {2, 5, 0}}},
        PointsCase{"GlidingFrogAtTheCornerHeight", Bounced, {3, 3}, {2, 5}, {{3, 3, 0}, {2, 5, 0}}},
        PointsCase{"GlidingFrogBelowTheCorner", Bounced, {1, 1}, {2, 5}, {{1, 1, 0}, {3, 3, 0}, {2, 5, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathLine, ANewAimStartsFromTheFrogPositionItCarries) {
    LineScene_ t;
    VevevodMoverEvents::OnReset.Raise(MakePath(Bounced), {10.0f, 20.0f});
    t.Place({10, 20}, {12, 25});
    t.engine.Frame(Dt);
    // Path points are relative to the carried position: the corner (3, 3) becomes (13, 23). The
    // end is the body's own position (12, 25), not the end of the aim.
    EXPECT_EQ(t.Line().Positions, (std::vector<Vector3>{{10, 20, 0}, {13, 23, 0}, {12, 25, 0}}));
    VevevodMoverEvents::OnReset.Raise(MakePath(Straight), {10.0f, 20.0f});
    t.engine.Frame(Dt);
    EXPECT_EQ(t.Line().Positions, (std::vector<Vector3>{{10, 20, 0}, {12, 25, 0}})) << "the old corner is gone";
}

// Its ends are drawn where the frog and the Vevevod are drawn, not where the last step left the
// points: a gliding frog would otherwise run a step ahead of its line.
TEST(PathLine, ItsEndsFollowTheFrogAndTheVevevodAsDrawn) {
    LineScene_ t;
    EXPECT_EQ(t.Line().StartFollows.Get(), t.Scene().Find("Frog"));
    EXPECT_EQ(t.Line().EndFollows.Get(), t.Scene().Find("Fly"));
}

TEST(PathLine, FrozenGameLeavesTheLineAsItWas) {
    LineScene_ t;
    VevevodMoverEvents::OnReset.Raise(MakePath(Straight), {0.0f, 0.0f});
    t.Place({0, 0}, {1, 3});
    t.engine.Frame(Dt);
    // A copy, because the renderer's own list is what the later frames could change.
    const std::vector<Vector3> before = t.Line().Positions;
    engine::Time::SetTimeScale(0.0f);
    t.Place({0, 1}, {1.5f, 4.5f});
    t.engine.Advance(0.5);
    EXPECT_EQ(t.Line().Positions, before);
}

// A timeline in game seconds: 'C' a platform is created, 'F' the frog falls; then whether the line
// shows at each check time.
struct ShowCase {
    const char* name;
    // Events and checks must both be in rising time order: runUntil looks at the next unraised
    // event alone and never steps back.
    std::vector<std::pair<double, char>> events;
    std::vector<std::pair<double, bool>> checks;
};

class PathLineShows : public ::testing::TestWithParam<ShowCase> {};

TEST_P(PathLineShows, ShownShowDelayAfterEachCreationHiddenAtEachFall) {
    const ShowCase& c = GetParam();
    LineScene_ t(0.5f);
    engine::SceneObject& platform = t.Scene().CreateObject("Platform");
    std::size_t next = 0;
    double now = 0.0;
    // Raises the events that are due and then runs a frame, until the given time is reached. The
    // 1e-9 absorbs the rounding from adding Dt repeatedly: if twelve frames add up to a hair under
    // 0.2, an event at 0.2 is still raised on time. An event exactly at the requested time waits
    // for the next call, so the checks are placed between events.
    auto runUntil = [&](double when) {
        while (now + 1e-9 < when) {
            while (next < c.events.size() && c.events[next].first <= now + 1e-9) {
                if (c.events[next].second == 'C') PlatformCreatorEvents::OnCreate.Raise(&platform);
                if (c.events[next].second == 'F') FrogMoverEvents::OnFall.Raise({0.0f, 1.0f});
                ++next;
            }
            t.engine.Frame(Dt);
            now += Dt;
        }
    };
    EXPECT_FALSE(t.Line().Enabled()) << "hidden from creation";
    for (const auto& [when, shown] : c.checks) {
        runUntil(when);
        EXPECT_EQ(t.Line().Enabled(), shown) << "at " << when << " s";
    }
}

// With a delay of 0.5, a creation at 0 shows the line at 0.5, hence the checks at 0.45 and 0.55.
// In the last timeline the shows are due at 0.5 and 0.7; the fall at 0.6 hides the first and
// cancels the second, so the line is still hidden at 0.75.
INSTANTIATE_TEST_SUITE_P(
    Timelines, PathLineShows,
    ::testing::Values(ShowCase{"OneCreation", {{0.0, 'C'}}, {{0.45, false}, {0.55, true}, {2.0, true}}},
                      ShowCase{"FallHidesUntilTheNextCreation",
                               {{0.0, 'C'}, {1.0, 'F'}, {2.0, 'C'}},
                               {{0.9, true}, {1.1, false}, {2.45, false}, {2.55, true}}},
                      // The second creation's show still comes, and only shows the line.
                      ShowCase{"TwoCreationsCloseTogether",
                               {{0.0, 'C'}, {0.2, 'C'}, {1.0, 'F'}},
                               {{0.45, false}, {0.55, true}, {0.75, true}, {1.1, false}}},
                      // A fall while a show is pending: the frog has left that aim, and the show
                      // does not stand a line over its fall; the next platform's show comes again.
                      ShowCase{"FallBeforeTheShow",
                               {{0.0, 'C'}, {0.2, 'F'}, {1.0, 'C'}},
                               {{0.3, false}, {0.55, false}, {0.95, false}, {1.55, true}}},
                      ShowCase{"FallBetweenTwoPendingShows",
                               {{0.0, 'C'}, {0.2, 'C'}, {0.6, 'F'}},
                               {{0.55, true}, {0.65, false}, {0.75, false}, {1.5, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathLine, LevelCompletionRemovesTheLineAndItsPendingShow) {
    engine::LogCapture log;
    LineScene_ t(0.5f);
    engine::SceneObject& platform = t.Scene().CreateObject("Platform");
    PlatformCreatorEvents::OnCreate.Raise(&platform);
    t.engine.Frame(Dt);
    LevelTrackerEvents::OnLevelComplete.Raise();
    // Runs well past 0.5, when the pending show would have come due on the removed line.
    t.engine.Advance(1.0);
    EXPECT_EQ(t.Scene().Find("Line"), nullptr);
    // The removed line must also have given up its subscription, or a later fall would still reach
    // it.
    EXPECT_EQ(FrogMoverEvents::OnFall.Count(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "the pending show went with it";
}

TEST(PathLine, MissingBodiesFailCreationBeforeHiding) {
    engine::LogCapture log;
    LineScene_ t(0.5f, false);
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
    // Hiding is the later step of creation, so a line that is still enabled shows that creation
    // stopped at the references.
    EXPECT_TRUE(t.Line().Enabled()) << "creation stopped first";
}

}  // namespace
