/*
 * Runs moving platforms step by step in scenes built from JSON pieces, and checks how they glide,
 * turn, stop and freeze. The text helpers make a frog, walls and platforms; the Motion fixture
 * loads them, attaches a strategy and a mover, advances whole fixed steps and counts the OnMove
 * reports. Tests then place the frog or raise its jump, and compare positions, directions and
 * attached components with what they recorded earlier. Scenes must be loaded before StartMoving,
 * and the frog must be in them, since its size and place decide where a platform turns. The events
 * are shared by the whole program, so listeners are held as locals or fixture members that end
 * with the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/events/Event.h"
#include "engine/math/MathOps.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "game/core/GameEvents.h"
#include "game/platforms/PlatformMover.h"
#include "game/platforms/PlatformMoverHotizontal.h"
#include "game/platforms/PlatformMoverVertical.h"
#include "game/platforms/PlatformStopTrigger.h"

using engine::Vector2;

namespace {

// std::to_string writes a float with six decimals, so 1.2 becomes 1.200000, and Pair({0, 1.2})
// gives [0.000000, 1.200000], a JSON array. Finer digits are lost, which is harmless for the short
// values used here.
std::string Num(float v) { return std::to_string(v); }
std::string Pair(Vector2 v) { return "[" + Num(v.x) + ", " + Num(v.y) + "]"; }

// The frog: the movers measure its box and note where it stands.
std::string Frog(Vector2 at, const char* type = "Kinematic", Vector2 box = {0.5f, 0.5f}, Vector2 scale = {1, 1}) {
    // GravityScale is 0 so that a dynamic frog does not fall out of place: it stays where a test
    // puts it, and its body type alone makes the difference between gliding and dropping.
    return R"({"name": "Frog", "position": )" + Pair(at) + R"(, "scale": )" + Pair(scale) +
           R"(, "components": [{"type": "Rigidbody2D", "Type": ")" + type +
           R"(", "GravityScale": 0}, {"type": "BoxCollider2D", "Size": )" + Pair(box) + R"(}, {"type": "FrogMover"}]})";
}

// A wall the platforms turn at, or (wall = false) any other solid box.
std::string Solid(const std::string& name, Vector2 at, Vector2 size, bool wall = true) {
    return R"({"name": ")" + name + R"(", "position": )" + Pair(at) +
           R"(, "components": [{"type": "Rigidbody2D", "Type": "Kinematic"}, {"type": "BoxCollider2D", "Size": )" +
           Pair(size) + "}" + (wall ? R"(, {"type": "WallMover"})" : "") + "]}";
}

// A platform with its stop area 1.2 above it: on the platform itself (depth 0), on a child or a
// grandchild.
constexpr Vector2 StopAreaAbove{0.0f, 1.2f};
// The area is 2 high and centred 1.2 up, so it spans 0.2 to 2.2 above the platform's centre, while
// the body's top is at 0.125; the two boxes do not overlap. At depth 0 the lift is given as a
// collider offset, since there is no child to position, and the platform then carries two box
// colliders.
std::string Platform(const std::string& name, Vector2 at, int stopDepth = 1) {
    const std::string area = R"({"type": "BoxCollider2D", "IsTrigger": true, "Size": [3, 2])";
    const std::string stop = R"({"type": "PlatformStopTrigger"})";
    const std::string body =
        R"({"type": "Rigidbody2D", "Type": "Kinematic"}, {"type": "BoxCollider2D", "Size": [1, 0.25]})";
    const std::string head = R"({"name": ")" + name + R"(", "position": )" + Pair(at) + R"(, "components": [)" + body;
    if (stopDepth == 0) return head + ", " + area + R"(, "Offset": )" + Pair(StopAreaAbove) + "}, " + stop + "]}";
    std::string child =
        R"({"name": "Stop", "position": )" + Pair(StopAreaAbove) + R"(, "components": [)" + area + "}, " + stop + "]}";
    // The extra parent has no position or components of its own, so the area stays in the same
    // place and just its depth in the hierarchy changes.
    if (stopDepth == 2) child = R"({"name": "Dressing", "children": [)" + child + "]}";
    return head + R"(], "children": [)" + child + "]}";
}

// Raises the frog's jump from inside a fixed step, as the game does, when armed.
class JumpRaiser : public engine::Component {
public:
    // A test sets this between frames; the next fixed step raises the event. It is cleared before
    // the raise, so a frame of three steps still gives one jump.
    bool armed = false;
    void EveryFixedStep() override {
        if (!armed) return;
        armed = false;
        FrogMoverEvents::OnJump.Raise(GetTransform().Position().XY());
    }
};

enum class Kind { Vertical, Sideways };

// Members are built in declaration order, so log_ is capturing before engine_ exists, and moves_
// is ready before the listener that writes to it. They are destroyed in reverse, which ends the
// listener before its map.
class Motion : public ::testing::Test {
protected:
    // Physics settings and the random source are shared by the whole program. Setting both here
    // keeps a test from depending on which tests ran before it, and makes the movers' random
    // choices repeatable.
    Motion() {
        engine::Physics2D::ResetSettings();
        engine::Random::Seed(7);
    }
    // This adds a check to each test of the fixture: an error logged at any point up to here fails
    // it, even when its own expectations hold.
    ~Motion() override { EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u) << "no error lines"; }

    void Load(const std::vector<std::string>& objects) {
        std::string list;
        for (const std::string& o : objects) list += (list.empty() ? "" : ", ") + o;
        auto file = engine::SceneFile::Parse(R"({"scene": "t", "objects": [)" + list + "]}", "t.json");
        engine_.RegisterScene("t", [file](engine::Scene& s) { file->Build(s); });
        engine_.LoadSceneNow("t");
    }
    // Throws rather than returning null, so a mistyped path ends the test with the path in the
    // message. Body and Pos go through here as well.
    engine::SceneObject& Obj(const std::string& path) {
        engine::SceneObject* o = engine_.ActiveScene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    engine::Rigidbody2D& Body(const std::string& path) { return *Obj(path).GetComponent<engine::Rigidbody2D>(); }
    // Reads the physics body's position, not the transform's, so the comparisons follow the fixed
    // steps.
    Vector2 Pos(const std::string& path) { return Body(path).Position(); }
    PlatformMoverStrategy* Strategy(const std::string& path) { return Obj(path).GetComponent<PlatformMoverStrategy>(); }
    bool HasMover(const std::string& path) { return Obj(path).GetComponent<PlatformMover>() != nullptr; }
    // What the assigner attaches to a platform chosen to move: the strategy, then the mover.
    void StartMoving(const std::string& path, Kind kind) {
        if (kind == Kind::Vertical)
            Obj(path).AddComponent<PlatformMoverVertical>();
        else
            Obj(path).AddComponent<PlatformMoverHotizontal>();
        Obj(path).AddComponent<PlatformMover>();
    }
    // A frame is given a whole number of fixed steps as its length. With stepsPerFrame 3 one call
    // to Frame covers three steps, which is how a slow frame is imitated.
    void Frames(int n, int stepsPerFrame = 1) {
        for (int i = 0; i < n; ++i) engine_.Frame(stepsPerFrame * engine::Time::FixedDeltaTime());
    }

    engine::LogCapture log_;
    engine::Engine engine_;
    // Looking up a platform that has not reported adds it with a count of 0, so a still platform
    // can be checked in the same way as a moving one.
    std::map<engine::SceneObject*, int> moves_;  // OnMove reports per platform
    engine::Listener<engine::SceneObject*> onMove_{PlatformMoverEvents::OnMove,
                                                   [this](engine::SceneObject* const& p) { ++moves_[p]; }};
};

class PlatformGlide : public Motion, public ::testing::WithParamInterface<Kind> {};

// The frog is 20 below and there are no walls, so nothing makes the platform turn. The first 120
// steps let the easing settle, and the next 30 are measured. The expected rate is the speed
// divided by 0.3: a speed of 0.6 would have to give 2 units per second, within 0.1.
TEST_P(PlatformGlide, APlatformEasesAlongItsDirectionToAboutItsSpeedOverTheSmoothTime) {
    Load({Frog({0, -20}), Platform("P", {0, 0})});
    StartMoving("P", GetParam());
    const float speed = Obj("P").GetComponent<PlatformMover>()->Speed();
    EXPECT_GE(speed, PlatformMover::MinSpeed);
    EXPECT_LE(speed, PlatformMover::MaxSpeed);
    const Vector2 dir = GetParam() == Kind::Vertical ? Vector2::Up() : Vector2::Right();
    Frames(120);
    const Vector2 before = Pos("P");
    Frames(30);
    const Vector2 moved = Pos("P") - before;
    const float rate = engine::math::Dot(moved, dir) / (30 * engine::Time::FixedDeltaTime());
    EXPECT_NEAR(rate, speed / 0.3f, 0.05f * speed / 0.3f) << "world units per second";
    // Taking away the part of the movement that lies along the direction leaves the sideways
    // drift, which has to be zero.
    EXPECT_EQ(moved - dir * engine::math::Dot(moved, dir), Vector2::Zero()) << "only along its direction";
    EXPECT_EQ(Strategy("P")->Dir(), dir) << "nothing to turn at";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlatformGlide, ::testing::Values(Kind::Vertical, Kind::Sideways),
                         [](const auto& info) { return info.param == Kind::Vertical ? "Vertical" : "Sideways"; });

// A turn: the direction before it, and where along that direction the platform turns: the face of a
// wall ahead, or the height the frog stood at when sinking.
struct Turn {
    Vector2 from;
    float edge;
};

// The turns are listed in the order they must happen, and each one's direction must be the
// opposite of the one before, because the check carries on from the direction the last turn
// settled in.
struct TurnCase {
    const char* name;
    Kind kind;
    Vector2 start;
    Vector2 frogBox;
    Vector2 frogScale;
    std::vector<std::string> obstacles;
    bool frogMovesAway;  // the frog is put elsewhere once the mover is added
    std::vector<Turn> turns;
};

// GoogleTest finds this by name and prints the case's name in messages instead of the raw bytes of
// the struct.
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class Turning : public Motion, public ::testing::WithParamInterface<TurnCase> {};

// The turning rule reads the velocity: once within two frog sizes the direction flips every step
// while the platform still travels the old way (it brakes), and from the step its velocity points
// the new way the new direction holds.
TEST_P(Turning, APlatformBrakesWithinTwoFrogSizesOfAWallOrAboveTheFrogThenHoldsTheNewWay) {
    const TurnCase& c = GetParam();
    std::vector<std::string> objects{Frog({0, 0}, "Kinematic", c.frogBox, c.frogScale), Platform("P", c.start)};
    objects.insert(objects.end(), c.obstacles.begin(), c.obstacles.end());
    Load(objects);
    StartMoving("P", c.kind);
    // The move comes after StartMoving on purpose. The expected turn stays at height 0, where the
    // frog stood then; a platform following the frog's present height of 2.5 would turn too early
    // and fail.
    if (c.frogMovesAway) Body("Frog").SetPosition({3.0f, 2.5f});
    // The larger side counts, after scaling. A box of 0.3 by 0.5 at scale 2 is 0.6 by 1 in the
    // world, so the reach is 2; measured without the scale it would be 1, and by the smaller side
    // 1.2.
    const float reach = 2.0f * std::max(c.frogBox.x * c.frogScale.x, c.frogBox.y * c.frogScale.y);

    struct Rec {
        Vector2 pos, dir, vel;
    };
    // Entry k holds the state after k steps. Entry 0 is the start, with the strategy's first
    // direction and no velocity yet, so the step number and the index agree.
    std::vector<Rec> rec{{c.start, Strategy("P")->Dir(), {}}};
    engine::SceneObject* p = &Obj("P");
    for (int i = 1; i <= 1500; ++i) {
        Frames(1);
        ASSERT_EQ(moves_[p], i) << "one OnMove every step, braking or not";
        rec.push_back({Pos("P"), Strategy("P")->Dir(), Strategy("P")->GetVelocity()});
    }
    // The distance still to go to the edge, measured along the old direction: positive before the
    // edge, negative past it. Sinking towards 0 from a height of 1.5 gives (0 - 1.5) * -1 = 1.5,
    // so rising and sinking share one comparison with the reach.
    const auto ahead = [](const Turn& t, Vector2 pos) {
        return t.from.x != 0.0f ? (t.edge - pos.x) * t.from.x : (t.edge - pos.y) * t.from.y;
    };

    // i marks the record in which the current direction took hold. Each turn searches on from
    // there and moves i to the record where the new direction holds, so the turns are checked in
    // sequence over one recording.
    std::size_t i = 0;
    ASSERT_EQ(rec[0].dir, c.kind == Kind::Vertical ? Vector2::Up() : Vector2::Right());
    for (std::size_t n = 0; n < c.turns.size(); ++n) {
        SCOPED_TRACE("turn " + std::to_string(n));
        const Turn& t = c.turns[n];
        ASSERT_EQ(rec[i].dir, t.from);
        // within is the first record closer to the edge than the reach. The next two records are
        // read as well, hence the margin of two in the check below.
        std::size_t within = i;
        while (within < rec.size() && ahead(t, rec[within].pos) >= reach) ++within;
        ASSERT_LT(within + 2, rec.size()) << "never came within reach";
        for (std::size_t j = i; j <= within; ++j) ASSERT_EQ(rec[j].dir, t.from) << "no turn before, step " << j;
        ASSERT_EQ(rec[within + 1].dir, -t.from) << "turns in the step after it came within reach";
        EXPECT_GE(engine::math::Dot(rec[within + 1].vel, t.from), engine::math::Dot(rec[within].vel, t.from))
            << "that step still moved it the old way: it turns after it moved";
        // j stops at the first record whose velocity no longer points the old way. Until then each
        // direction must be the negative of the one before it, and at j it must be the new one.
        std::size_t j = within + 2;
        for (; j < rec.size() && engine::math::Dot(rec[j].vel, t.from) > 0.0f; ++j)
            ASSERT_EQ(rec[j].dir, -rec[j - 1].dir) << "alternates while still going the old way, step " << j;
        EXPECT_GE(j - (within + 1), 2u) << "it brakes over several steps";
        ASSERT_LT(j, rec.size());
        ASSERT_EQ(rec[j].dir, -t.from) << "the new way holds";
        i = j;
    }
    // After the last listed turn, ten records show that the new direction is kept and that the
    // platform really travels that way, not merely that its direction has changed.
    for (std::size_t j = i; j < i + 10; ++j) {
        EXPECT_EQ(rec[j].dir, rec[i].dir) << "step " << j;
        EXPECT_GT(engine::math::Dot(rec[j].vel, rec[i].dir), 0.0f) << "step " << j;
    }
}

// Its underside is at 5.25 - 0.25 = 5, which is the edge of the upward turns. With the small
// frog's reach of 1, a platform turns once it is above 4.
const std::string Ceiling = Solid("Ceiling", {0, 5.25f}, {6, 0.5f});
constexpr Vector2 SmallFrog{0.5f, 0.5f};
constexpr Vector2 One{1, 1};

// Edges are the faces turned to the platform: walls centred at 4 and 0.5 wide give 3.75, those at
// 5.25 give 5. In the last case the crate's near face is at 4.4, so counting it would turn the
// platform beyond 3.4, while the wall calls for beyond 4; the post stands in the way back to the
// left wall. In the second case the platform starts 0.6 above the frog, inside the reach of 1, and
// must still climb to the ceiling first.
INSTANTIATE_TEST_SUITE_P(
    Cases, Turning,
    ::testing::Values(TurnCase{"VerticalTurnsBelowACeilingAndAboveTheFrog",
                               Kind::Vertical,
                               {0, 2},
                               SmallFrog,
                               One,
                               {Ceiling},
                               false,
                               {{Vector2::Up(), 5}, {Vector2::Down(), 0}, {Vector2::Up(), 5}}},
                      TurnCase{"VerticalBuiltCloseAboveTheFrogStartsUpward",
                               Kind::Vertical,
                               {0, 0.6f},
                               SmallFrog,
                               One,
                               {Ceiling},
                               false,
                               {{Vector2::Up(), 5}, {Vector2::Down(), 0}}},
                      TurnCase{"TheFrogIsMeasuredInTheWorldByItsLargerSide",
                               Kind::Vertical,
                               {0, 3},
                               {0.3f, 0.5f},
                               {2, 2},
                               {Solid("Ceiling", {0, 8.25f}, {6, 0.5f})},
                               false,
                               {{Vector2::Up(), 8}, {Vector2::Down(), 0}, {Vector2::Up(), 8}}},
                      TurnCase{"TheFrogsPlaceIsTakenWhenTheMoverIsAdded",
                               Kind::Vertical,
                               {0, 2},
                               SmallFrog,
                               One,
                               {Ceiling},
                               true,
                               {{Vector2::Up(), 5}, {Vector2::Down(), 0}, {Vector2::Up(), 5}}},
                      TurnCase{"SidewaysShuttlesBetweenWallsAtAnyHeight",
                               Kind::Sideways,
                               {0, 0.5f},
                               SmallFrog,
                               One,
                               {Solid("Left", {-4, 0}, {0.5f, 6}), Solid("Right", {4, 0}, {0.5f, 6})},
                               false,
                               {{Vector2::Right(), 3.75f}, {Vector2::Left(), -3.75f}, {Vector2::Right(), 3.75f}}},
                      TurnCase{"OnlyCollidersWithAWallMoverTurnIt",
                               Kind::Sideways,
                               {0, 0.5f},
                               SmallFrog,
                               One,
                               {Solid("Left", {-5.25f, 0}, {0.5f, 6}), Solid("Right", {5.25f, 0}, {0.5f, 6}),
                                Solid("CrateBeforeTheWall", {4.5f, 0}, {0.2f, 6}, false),
                                Solid("Post", {-2, 0}, {0.2f, 6}, false)},
                               false,
                               {{Vector2::Right(), 5}, {Vector2::Left(), -5}, {Vector2::Right(), 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A script, one letter a frame: '.' a frame, 'I' the frog into the stop area, 'S' a stone into it,
// 'D' the frog turns into a dropping (dynamic) body.
struct StopCase {
    // Frames count from 0, so in "..I...D.." the frog enters in frame 2 and drops in frame 6.
    const char* name;
    const char* frogType;
    bool moving;
    int stopDepth;
    const char* script;
    int stopAt;  // the frame of the script in which OnStop comes; -1: never
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopArea : public Motion, public ::testing::WithParamInterface<StopCase> {};

// The list of frames catches a stop that is missing, late or repeated in one comparison. The frog
// and the stone start far off in opposite corners, so neither touches the area until its letter
// comes.
TEST_P(StopArea, OnlyADroppingFrogInTheAreaOfAMovingPlatformStopsIt) {
    const StopCase& c = GetParam();
    Load({Frog({20, 20}, c.frogType), Platform("P", {0, 0}, c.stopDepth),
          R"({"name": "Stone", "position": [-20, 20], "components": [{"type": "Rigidbody2D", "GravityScale": 0},
              {"type": "BoxCollider2D", "Size": [0.5, 0.5]}]})"});
    if (c.moving) StartMoving("P", Kind::Vertical);
    std::vector<int> stops;
    int frame = 0;
    engine::Listener<> onStop(PlatformStopTriggerEvents::OnStop, [&] { stops.push_back(frame); });
    for (const char* s = c.script; *s; ++s, ++frame) {
        // The target is worked out from the platform's present position, since a moving platform
        // has left its start by then. The letter acts before the frame runs, so a stop it causes
        // is noted under the same frame number.
        if (*s == 'I') Body("Frog").SetPosition(Pos("P") + StopAreaAbove);
        if (*s == 'S') Body("Stone").SetPosition(Pos("P") + StopAreaAbove);
        if (*s == 'D') Body("Frog").SetBodyType(engine::BodyType::Dynamic);
        Frames(1);
    }
    EXPECT_EQ(stops, c.stopAt < 0 ? std::vector<int>{} : std::vector<int>{c.stopAt}) << "once, in that frame";
    const Vector2 at = Pos("P");
    Frames(5);
    // The mover is gone exactly when the platform was moving and a stop was due. The next check
    // ties that to the motion: over five more frames the position stays the same if and only if
    // there is no mover.
    EXPECT_EQ(HasMover("P"), c.moving && c.stopAt < 0);
    EXPECT_EQ(Pos("P") == at, !HasMover("P"));
}

INSTANTIATE_TEST_SUITE_P(Cases, StopArea,
                         ::testing::Values(StopCase{"ADroppingFrogEntering", "Dynamic", true, 1, "..I...", 2},
                                           StopCase{"AGlidingFrogInside", "Kinematic", true, 1, "..I......", -1},
                                           StopCase{"TheGlidingFrogOnceItDropsInside", "Kinematic", true, 1,
                                                    "..I...D..", 6},
                                           StopCase{"AStillPlatform", "Kinematic", false, 1, "..I..D...", -1},
                                           StopCase{"AStoneIsNoFrog", "Dynamic", true, 1, "..S...", -1},
                                           StopCase{"TheAreaOnThePlatformItself", "Dynamic", true, 0, "..I...", 2},
                                           StopCase{"TheAreaOnAGrandchild", "Dynamic", true, 2, "..I...", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames of one fixed step, and of three (a slow frame).
class Freeze : public Motion, public ::testing::WithParamInterface<int> {};

// The frog enters the area of Vb alone; Va and H are too far away to be touched, so their freezing
// shows that the stop reaches platforms other than the one landed on.
TEST_P(Freeze, OneStopFreezesEveryMovingPlatformWhereItIs) {
    const int steps = GetParam();
    Load({Frog({20, 20}, "Dynamic"), Platform("Va", {-4, 2}), Platform("H", {0, 6}), Platform("Vb", {4, 2}),
          Platform("Still", {8, 2})});
    StartMoving("Va", Kind::Vertical);
    StartMoving("H", Kind::Sideways);
    StartMoving("Vb", Kind::Vertical);
    const std::vector<std::string> moving{"Va", "H", "Vb"};
    for (int f = 1; f <= 10; ++f) {
        Frames(1, steps);
        for (const std::string& name : moving)
            ASSERT_EQ(moves_[&Obj(name)], f * steps) << name << ": OnMove every step";
        ASSERT_EQ(moves_[&Obj("Still")], 0);
    }
    int stops = 0;
    std::map<std::string, Vector2> atStop;
    // The counts are cleared and the positions taken inside the event. In a frame of three steps,
    // a platform that moved on in the steps left after the stop would therefore be caught.
    engine::Listener<> onStop(PlatformStopTriggerEvents::OnStop, [&] {
        ++stops;
        moves_.clear();
        for (const std::string& name : moving) atStop[name] = Pos(name);
    });
    Body("Frog").SetPosition(Pos("Vb") + StopAreaAbove);
    Frames(1, steps);
    Frames(20, steps);
    EXPECT_EQ(stops, 1);
    for (const std::string& name : moving) {
        EXPECT_FALSE(HasMover(name)) << name;
        EXPECT_EQ(moves_[&Obj(name)], 0) << name << ": no OnMove once stopped";
        EXPECT_FLOAT_EQ(Pos(name).x, atStop[name].x) << name;
        EXPECT_FLOAT_EQ(Pos(name).y, atStop[name].y) << name;
    }
    EXPECT_NE(Obj("H").GetComponent<PlatformMoverHotizontal>(), nullptr) << "strategies stay";
    EXPECT_NE(Obj("Va").GetComponent<PlatformMoverVertical>(), nullptr);
    // The jump is raised straight from the test here, and a frame runs before the components are
    // looked up. The vertical strategies go even though their movers are already gone, while the
    // sideways one stays.
    FrogMoverEvents::OnJump.Raise(Pos("Frog"));
    Frames(1, steps);
    EXPECT_EQ(Obj("Va").GetComponent<PlatformMoverVertical>(), nullptr) << "the jump still removes it";
    EXPECT_EQ(Obj("Vb").GetComponent<PlatformMoverVertical>(), nullptr);
    EXPECT_NE(Obj("H").GetComponent<PlatformMoverHotizontal>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(StepsPerFrame, Freeze, ::testing::Values(1, 3),
                         [](const auto& info) { return std::to_string(info.param) + "Steps"; });

enum class Moment { Rising, Braking, Sinking };

// The moment is a condition on the platform's motion, not a fixed time, so the case does not
// depend on the speed the mover drew.
struct JumpCase {
    const char* name;
    Moment moment;
    int steps;  // fixed steps per frame
};

void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class JumpFreeze : public Motion, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpFreeze, AVerticalPlatformFreezesAtTheJumpWhereverItIsASidewaysOneGoesOn) {
    const JumpCase& c = GetParam();
    Load({Frog({0, 0}), Platform("V", {0, 2}), Platform("H", {-30, 20}), Ceiling});
    auto& raiser = Obj("Frog").AddComponent<JumpRaiser>();  // steps before the movers, as the frog does
    StartMoving("V", Kind::Vertical);
    StartMoving("H", Kind::Sideways);
    Vector2 atJump{};
    int jumps = 0;
    // Notes the platform's place while the jump is being raised. Comparing with the place before
    // or after the frame would not tell a freeze at the jump from one a step later.
    engine::Listener<Vector2> onJump(FrogMoverEvents::OnJump, [&](const Vector2&) {
        ++jumps;
        atJump = Pos("V");
    });
    // turned stays set once the direction has been seen pointing down, because the direction flips
    // back and forth during braking. With the velocity still upward, that is the braking moment.
    bool turned = false;
    for (int f = 0; f < 600 && !raiser.armed; ++f) {
        Frames(1, c.steps);
        const Vector2 v = Strategy("V")->GetVelocity();
        turned = turned || Strategy("V")->Dir() == Vector2::Down();
        // Arming happens after a frame, so the jump comes in the first fixed step of the next one.
        // Rising is simply the fifth frame; sinking waits for more than 1 unit per second
        // downward.
        raiser.armed = (c.moment == Moment::Rising && f == 4) || (c.moment == Moment::Braking && turned && v.y > 0) ||
                       (c.moment == Moment::Sinking && v.y < -1.0f);
    }
    ASSERT_TRUE(raiser.armed);
    const Vector2 sideways = Pos("H");
    Frames(1, c.steps);
    ASSERT_EQ(jumps, 1);
    EXPECT_FALSE(HasMover("V"));
    EXPECT_EQ(Strategy("V"), nullptr);
    // Twenty more frames would show any drift left over from the speed the platform had. The
    // sideways platform, under way through the same jump, must have gained more than 0.1.
    Frames(20, c.steps);
    EXPECT_FLOAT_EQ(Pos("V").x, atJump.x);
    EXPECT_FLOAT_EQ(Pos("V").y, atJump.y) << "stands where it was at the jump";
    EXPECT_TRUE(HasMover("H"));
    EXPECT_GT(Pos("H").x, sideways.x + 0.1f);
}

// In the slow frames two more fixed steps follow the jump within the same frame, and the vertical
// platform has to stand still through those too.
INSTANTIATE_TEST_SUITE_P(Moments, JumpFreeze,
                         ::testing::Values(JumpCase{"Rising", Moment::Rising, 1},
                                           JumpCase{"Braking", Moment::Braking, 1},
                                           JumpCase{"Sinking", Moment::Sinking, 1},
                                           JumpCase{"RisingInASlowFrame", Moment::Rising, 3},
                                           JumpCase{"SinkingInASlowFrame", Moment::Sinking, 3}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
