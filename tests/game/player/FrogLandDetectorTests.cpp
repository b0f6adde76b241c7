/*
 * Checks when a falling frog counts as landed and when a first touch is reported. A fall event
 * arms the detector at the end of its frame; from then on, a frog at rest on top of a platform
 * other than its last one raises three landing events in a single step, which disarms it. The
 * Landing fixture records what it hears in one list, with the fixed step number, so tests can
 * check order and timing. Most of the tests settle or hold the frog first, call Fall, run one
 * frame to arm, and then set up the situation in question.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/events/Event.h"
#include "game/core/GameEvents.h"
#include "game/core/LastPlatform.h"
#include "game/core/PlatformDestroyer.h"
#include "game/player/FrogLandDetector.h"
#include "game/player/PlayScene.h"

using engine::Vector2;
using namespace playscene;

namespace {

// A frog resting on platform A; platform B further right; a plain block (no platform) on the left.
struct Landing {
    engine::Engine engine;
    engine::Rigidbody2D* frog = nullptr;
    FrogLandDetector* detector = nullptr;
    engine::SceneObject* a = nullptr;
    engine::SceneObject* b = nullptr;

    // One heard event. The step number lets a test prove that several events came from the same
    // fixed step.
    struct Seen {
        std::string what;
        engine::SceneObject* platform;
        bool isLast;
        std::uint64_t step;
    };
    std::vector<Seen> seen;
    // The defaults serve the before and after events, which carry a position but no platform or
    // flag.
    void Note(const char* what, engine::SceneObject* p = nullptr, bool last = false) {
        seen.push_back({what, p, last, engine::Time::FixedStepCount()});
    }
    engine::Listener<Vector2, engine::SceneObject*, bool> onContact{
        FrogLandDetectorEvents::OnContact, [this](Vector2, engine::SceneObject* p, bool l) { Note("contact", p, l); }};
    engine::Listener<Vector2> onBefore{FrogLandDetectorEvents::OnBeforeLand, [this](Vector2) { Note("before"); }};
    engine::Listener<Vector2, engine::SceneObject*, bool> onLand{
        FrogLandDetectorEvents::OnLand, [this](Vector2, engine::SceneObject* p, bool l) { Note("land", p, l); }};
    engine::Listener<Vector2> onAfter{FrogLandDetectorEvents::OnAfterLand, [this](Vector2) { Note("after"); }};

    // Boxes are given by full size, so A's top is at 0.2 and a frog 0.5 high rests on it with its
    // centre at 0.45. The default start of 0.5 leaves a drop of 0.05. B spans x 4.5 to 7.5, well
    // clear of A.
    explicit Landing(Vector2 frogPos = {0, 0.5f}, bool aIsLast = false) {
        Load(engine, [&](engine::Scene& s) {
            auto platform = [&](const char* name, Vector2 at) {
                auto& p = Object(s, name, at);
                Body(p, engine::BodyType::Kinematic);
                Box(p, {3, 0.4f});
                Add<PlatformDestroyer>(p);
                return &p;
            };
            a = platform("A", {0, 0});
            b = platform("B", {6, 0});
            if (aIsLast) Add<LastPlatform>(*a);
            // Has the same shape as a platform but no PlatformDestroyer, for the test where
            // resting must raise nothing.
            StaticBox(s, "Block", {-6, 0}, {3, 0.4f});
            auto& f = Object(s, "Frog", frogPos);
            frog = &Body(f, engine::BodyType::Dynamic);
            Box(f, {0.5f, 0.5f});
            detector = &Add<FrogLandDetector>(f);
        });
    }
    // Raises the event alone and moves nothing, so a resting frog can be armed where it stands.
    void Fall() { FrogMoverEvents::OnFall.Raise(frog->Position()); }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Seen& s : seen) n += s.what == what;
        return n;
    }
};

// The first frame runs its physics step before the detector is armed, so the landing can come in
// the second frame at the earliest.
TEST(Landing, ArmsAtTheEndOfTheFallsFrameAndRaisesThreeEventsInOneStep) {
    Landing l;
    l.engine.Advance(1.0);  // settle on A
    l.Fall();
    l.engine.Frame(Step);
    EXPECT_EQ(l.Count("land"), 0) << "already at rest, but not in the frame the fall began";
    l.engine.Frame(Step);
    ASSERT_EQ(l.seen.size(), 3u);
    EXPECT_EQ(l.seen[0].what, "before");
    EXPECT_EQ(l.seen[1].what, "land");
    EXPECT_EQ(l.seen[2].what, "after");
    EXPECT_EQ(l.seen[1].platform, l.a);
    EXPECT_FALSE(l.seen[1].isLast);
    EXPECT_EQ(l.seen[0].step, l.seen[2].step);
    l.engine.Advance(0.5);
    EXPECT_EQ(l.Count("land"), 1) << "disarmed after a landing";
}

struct RestCase {
    const char* name;
    Vector2 velocity;
    bool lands;
};

class RestTest : public ::testing::TestWithParam<RestCase> {};

TEST_P(RestTest, LandsOnlyAtRest) {
    const RestCase& c = GetParam();
    Landing l;
    l.engine.Advance(1.0);
    l.Fall();
    l.engine.Frame(Step);
    // Set after the arming frame, so the next check meets exactly this velocity.
    l.frog->SetVelocity(c.velocity);  // read by the check before the step simulates
    l.engine.Frame(Step);
    EXPECT_EQ(l.Count("land"), c.lands ? 1 : 0);
}

// The limit of 1e-6 still counts as rest, and nextafter gives the very next float above it, so the
// two cases pin the comparison from both sides. The downward case shows that the limit holds for
// the speed and not for one signed component.
INSTANTIATE_TEST_SUITE_P(Speeds, RestTest,
                         ::testing::Values(RestCase{"Still", {0, 0}, true},
                                           RestCase{"ExactlyTheLimit", {1e-6f, 0}, true},
                                           RestCase{"ExactlyTheLimitDownward", {0, -1e-6f}, true},
                                           RestCase{"JustAbove", {std::nextafter(1e-6f, 1.0f), 0}, false},
                                           RestCase{"Sliding", {0.01f, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Landing, NeverOnTheSamePlatformTwiceInARow) {
    Landing l;
    l.engine.Advance(1.0);
    l.Fall();
    l.engine.Advance(0.1);
    ASSERT_EQ(l.Count("land"), 1);
    // Arms again without leaving A. The refused landing does not disarm the detector, which is why
    // the move to B below needs no further fall.
    l.Fall();
    l.engine.Advance(1.0);
    EXPECT_EQ(l.Count("land"), 1) << "resting on the platform of the last landing";
    l.frog->SetPosition({6, 0.6f});  // over B, still armed
    // After a second at rest the body may be asleep, and a sleeping body would stay hanging over B
    // instead of dropping.
    l.frog->WakeUp();
    l.engine.Advance(1.0);
    ASSERT_EQ(l.Count("land"), 2);
    EXPECT_EQ(l.seen.back().what, "after");
    // A landing appends before, land and after, so the land entry is the second from the end.
    EXPECT_EQ(l.seen[l.seen.size() - 2].platform, l.b);
}

TEST(Landing, RestingOnSomethingElseRaisesNothing) {
    Landing l({-6, 0.5f});
    l.engine.Advance(1.0);
    l.Fall();
    l.engine.Advance(1.0);
    EXPECT_TRUE(l.seen.empty());
}

struct ContactCase {
    const char* name;
    float platformY;  // the frog's body is at y = 1
    bool reports;
};

class ContactAbove : public ::testing::TestWithParam<ContactCase> {};

// Calls the contact handler directly, so the heights are exact and no real collision is needed.
// The frog is kinematic to keep gravity from moving it away from y = 1.
TEST_P(ContactAbove, ReportsOnlyAFrogAboveThePlatformsCentre) {
    const ContactCase& c = GetParam();
    Landing l({0, 5});
    l.frog->SetBodyType(engine::BodyType::Kinematic);
    l.frog->SetPosition({0, 1});
    l.Fall();
    l.engine.Frame(Step);
    l.b->GetComponent<engine::Rigidbody2D>()->SetPosition({6, c.platformY});
    l.detector->FireOnContact(l.b);
    EXPECT_EQ(l.Count("contact"), c.reports ? 1 : 0);
    // Puts B clearly below the frog for a second call. The total is 1 in every case: a first
    // report blocks this one, while a refused first contact leaves it to be reported now.
    l.b->GetComponent<engine::Rigidbody2D>()->SetPosition({6, 0});
    l.detector->FireOnContact(l.b);
    EXPECT_EQ(l.Count("contact"), 1) << (c.reports ? "reported once per fall" : "still armed for a later contact");
}

// The comparison is strict: a platform centre at 1.0, level with the frog, gives no report.
INSTANTIATE_TEST_SUITE_P(Heights, ContactAbove,
                         ::testing::Values(ContactCase{"Below", 0.5f, true}, ContactCase{"Level", 1.0f, false},
                                           ContactCase{"Above", 1.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Landing, DropOntoTheLastPlatformContactsThenLandsWithTheFlag) {
    Landing l({0, 3}, true);
    // Held still until the arming frame has passed, then released, so that the touch at the end of
    // the drop happens while the detector is armed.
    l.frog->SetBodyType(engine::BodyType::Kinematic);
    l.Fall();
    l.engine.Frame(Step);
    l.frog->SetBodyType(engine::BodyType::Dynamic);
    l.engine.Advance(2.0);
    ASSERT_EQ(l.Count("contact"), 1);
    ASSERT_EQ(l.Count("land"), 1);
    EXPECT_EQ(l.seen[0].what, "contact");
    EXPECT_EQ(l.seen[0].platform, l.a);
    EXPECT_TRUE(l.seen[0].isLast);
    for (const auto& s : l.seen) {
        if (s.what == "land") {
            EXPECT_TRUE(s.isLast);
        }
    }
}

TEST(Landing, ContactsBeforeArmingAreNotReported) {
    Landing l({0, 3});
    l.engine.Advance(2.0);  // falls onto A without OnFall
    EXPECT_TRUE(l.seen.empty());
}

}  // namespace

// The frog's top is at -0.44 + 0.25 = -0.19 and A's underside at -0.2, an overlap of 0.01. Being
// at rest and in contact is therefore not enough; the platform has to be underneath.
TEST(Landing, NeverUnderAPlatformTouchedFromBelow) {
    // The frog glided up into the platform's underside and hangs there, at rest and touching it.
    Landing l({0, -0.44f});
    l.frog->SetGravityScale(0.0f);
    l.Fall();
    l.engine.Advance(0.5);
    ASSERT_FALSE(l.frog->GetComponent<engine::BoxCollider2D>()->GetContacts().empty()) << "the fixture must touch";
    EXPECT_LE(l.frog->Velocity().Magnitude(), 1e-6f);
    EXPECT_EQ(l.Count("land"), 0);
}

TEST(Landing, NeverBesideAPlatformsEndItHitFromTheSide) {
    // The frog flies level into A's left end, its bottom a hair above A's top, and both grip (friction
    // 1, as in the game): the hit stops it dead for a step, beside the end, before it slides down.
    Landing l({-1.865f, 0.457f});
    l.frog->Owner().GetComponent<engine::BoxCollider2D>()->Friction = 1.0f;
    l.a->GetComponent<engine::BoxCollider2D>()->Friction = 1.0f;
    l.frog->SetGravityScale(0.0f);
    l.Fall();
    l.engine.Frame(Step);
    l.frog->SetVelocity({3.0f, 0.0f});
    bool stopped = false;
    for (int i = 0; i < 10; ++i) {
        l.engine.Frame(Step);
        // Uses the same limit as the landing check and looks after each step, because the stop may
        // last for one step. Without such a moment, the absence of a landing would prove nothing.
        stopped = stopped || l.frog->Velocity().Magnitude() <= 1e-6f;
    }
    ASSERT_TRUE(stopped) << "the fixture must stop the frog against the end";
    l.frog->SetGravityScale(1.0f);
    l.engine.Advance(1.0);
    EXPECT_LT(l.frog->Position().y, -1.0f) << "it slides down past A";
    EXPECT_EQ(l.Count("land"), 0);
}

// Platform A spans x -1.5..1.5, y -0.2..0.2; the frog is 0.5 square; a wall stands right of A's end.
struct StandCase {
    const char* name;
    Vector2 frog;
    bool lands;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const StandCase& c, std::ostream* os) { *os << c.name; }

class StandOn : public ::testing::TestWithParam<StandCase> {};

TEST_P(StandOn, LandsOnlyOnAPlatformsTop) {
    const StandCase& c = GetParam();
    Landing l(c.frog);
    l.frog->SetGravityScale(0.0f);  // held where it is, at rest, as a frog wedged for a step
    // The wall's left face is at x = 2.0, which leaves a gap of 0.5 beside A's end, exactly the
    // frog's width. At x = 1.745 the frog spans 1.495 to 1.995, so it is wedged there and touches
    // the end.
    StaticBox(l.engine.ActiveScene(), "Wall", {2.2f, 0.0f}, {0.4f, 4.0f});
    l.Fall();
    l.engine.Advance(0.5);
    ASSERT_FALSE(l.frog->GetComponent<engine::BoxCollider2D>()->GetContacts().empty()) << "the fixture must touch";
    EXPECT_EQ(l.Count("land"), c.lands ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Places, StandOn,
    ::testing::Values(StandCase{"OnTop", {0.0f, 0.45f}, true}, StandCase{"OnTopAtTheEnd", {1.6f, 0.45f}, true},
                      StandCase{"BesideTheEndAboveItsCentre", {1.745f, 0.1f}, false},
                      StandCase{"BesideTheEndItsBottomBelowTheTopByAFifth", {1.745f, 0.35f}, false},
                      // Corner to corner at A's left end: beside it, its bottom a hair above the top (a
                      // frog stopped dead for a step by hitting the end, before it slides down).
                      StandCase{"BesideTheEndItsBottomJustAboveTheTop", {-1.766f, 0.457f}, false},
                      StandCase{"OnTopItsEdgeJustOverTheEnd", {-1.72f, 0.45f}, true}),
    [](const auto& info) { return std::string(info.param.name); });
