/*
 * Checks which platforms of a level are chosen to move, which way, and what is attached to them.
 * The Assigning helper loads a scene with a frog and an assigner, raises the new-level and
 * platform-created events by hand, and records what each OnAssign reports together with the
 * platform's state at that moment. The plan depends on the shared random source, so tests look for
 * a seed whose draws have a wanted pattern and work out the expected plan from the same draws. The
 * order matters: seed, then NewLevel, then one Create per platform, because platforms are numbered
 * by the order in which they are created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/events/Event.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "game/core/GameEvents.h"
#include "game/platforms/PlatformMoveAssigner.h"
#include "game/platforms/PlatformMover.h"
#include "game/platforms/PlatformMoverHotizontal.h"
#include "game/platforms/PlatformMoverVertical.h"

using engine::Vector2;
using engine::Vector3;
using MoveType = PlatformMoveAssigner::MoveType;

namespace {

constexpr double Step = 1.0 / 60.0;

// The frog the movers measure, the assigner, and a platform template to copy.
std::string SceneText(bool offForTest, float minHorizontal, Vector3 platformScale) {
    auto f = [](float v) { return std::to_string(v); };
    return R"({"scene": "t", "objects": [
      {"name": "Frog", "position": [0, -3], "components": [
        {"type": "Rigidbody2D", "Type": "Kinematic"}, {"type": "BoxCollider2D", "Size": [0.5, 0.5]},
        {"type": "FrogMover"}]},
      {"name": "Assigner", "components": [{"type": "PlatformMoveAssigner", "MinHorizontalMoveSize": )" +
           f(minHorizontal) + R"(, "IsOffForTest": )" + (offForTest ? "true" : "false") + R"(}]}],
    "templates": [{"name": "Platform", "scale": [)" +
           f(platformScale.x) + ", " + f(platformScale.y) + ", " + f(platformScale.z) + R"(], "components": [
        {"type": "Rigidbody2D", "Type": "Kinematic"}, {"type": "BoxCollider2D", "Size": [1, 0.5]}]}]})";
}

// The listener writes to the vectors and reads current, so it is declared after them: it is built
// last and ends first.
struct Assigning {
    std::shared_ptr<engine::SceneFile> file;
    engine::Engine engine;
    std::vector<MoveType> assigned;
    std::vector<Vector3> scaleAtEvent;       // the created platform's scale while OnAssign runs
    std::vector<std::string> motionAtEvent;  // its motion components, in order, while OnAssign runs
    engine::SceneObject* current = nullptr;
    engine::Listener<MoveType> onAssign{PlatformMoveAssignerEvents::OnAssign, [this](const MoveType& m) {
                                            assigned.push_back(m);
                                            scaleAtEvent.push_back(current->GetTransform().LocalScale());
                                            motionAtEvent.push_back(Motion(*current));
                                        }};

    // The build callback holds its own reference to the file, and the member keeps one as well,
    // because Create takes the template from it later.
    explicit Assigning(bool offForTest = false, float minHorizontal = 0.8f, Vector3 platformScale = {1, 0.5f, 1})
        : file(engine::SceneFile::Parse(SceneText(offForTest, minHorizontal, platformScale), "t.json")) {
        engine.RegisterScene("t", [f = file](engine::Scene& s) { f->Build(s); });
        engine.LoadSceneNow("t");
    }
    PlatformMoveAssigner& Assigner() {
        return *engine.ActiveScene().Find("Assigner")->GetComponent<PlatformMoveAssigner>();
    }
    // The second argument is the number of platforms, two more than the level: level 3 has five.
    void NewLevel(int level) { LevelTrackerEvents::OnNewLevel.Raise(level, level + 2); }
    // current is set before the event is raised, because OnAssign comes back during that raise and
    // its listener reads the platform through current. Each platform is placed 2 units above the
    // last, going by the assignments so far: y = 0, 2, 4.
    engine::SceneObject& Create() {
        current = &file->GetTemplate("Platform").Instantiate({0.0f, 2.0f * static_cast<float>(assigned.size()), 0.0f});
        PlatformCreatorEvents::OnCreate.Raise(current);
        return *current;
    }
    // "H" / "V" for a strategy, "M" for the mover, in the order they sit on the object.
    static std::string Motion(const engine::SceneObject& o) {
        std::string s;
        for (auto& c : o.Components()) {
            if (dynamic_cast<PlatformMoverHotizontal*>(c.get())) s += "H";
            if (dynamic_cast<PlatformMoverVertical*>(c.get())) s += "V";
            if (dynamic_cast<PlatformMover*>(c.get())) s += "M";
        }
        return s;
    }
};

// The draws of the shared random source after seeding: one integer from 0 to 4 each.
std::vector<int> Draws(std::uint64_t seed, int n) {
    engine::Random::Seed(seed);
    std::vector<int> d;
    for (int i = 0; i < n; ++i) d.push_back(engine::Random::Range(0, 5));
    return d;
}

// A seed whose first draws match the pattern: 4 stands for a 4, -1 for anything below it.
std::uint64_t SeedFor(const std::vector<int>& pattern) {
    for (std::uint64_t seed = 1; seed < 100000; ++seed) {
        const std::vector<int> d = Draws(seed, static_cast<int>(pattern.size()));
        bool ok = true;
        for (std::size_t i = 0; i < d.size(); ++i) ok = ok && (pattern[i] == -1 ? d[i] < 4 : d[i] == pattern[i]);
        if (ok) return seed;
    }
    ADD_FAILURE() << "no seed found";
    return 0;
}

MoveType FromDraw(int draw) { return draw == 4 ? MoveType::Horizontal : MoveType::Vertical; }

// Drawn slots are the multiples of three below the level number, and the sideways one is number
// level + 1. Level 7 has nine platforms: 3 and 6 are drawn, 8 goes sideways and 9 stays still.
// Level 6 draws just 3, because 6 is not below 6.
struct PlanCase {
    int level;
    std::vector<int> drawn;  // platform numbers that get a random move type
    int horizontal;          // platform number that always moves sideways; 0: none
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << "level " << c.level; }

class MovementPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(MovementPlan, DrawnSlotsTakeOneDrawEachInOrderAndTheOneBeforeLastMovesSideways) {
    const PlanCase& c = GetParam();
    const int n = static_cast<int>(c.drawn.size());
    // A horizontal draw at each place in turn, and none, so that the order of the draws shows.
    std::vector<std::vector<int>> patterns{{-1, -1, -1, -1}};
    for (int i = 0; i < 3; ++i) {
        std::vector<int> p{-1, -1, -1, -1};
        // Moving a single 4 through the places gives away a plan that uses its draws in the wrong
        // order; with equal draws a swap would go unnoticed.
        p[i] = 4;
        patterns.push_back(p);
    }
    for (const auto& pattern : patterns) {
        const std::uint64_t seed = SeedFor(pattern);
        // One draw more than the plan needs. If NewLevel took exactly n, the next number from the
        // source is draws[n]; a draw too many or too few would shift it.
        const std::vector<int> draws = Draws(seed, n + 1);
        Assigning a;
        engine::Random::Seed(seed);
        a.NewLevel(c.level);

        EXPECT_EQ(engine::Random::Range(0, 5), draws[n]) << "one draw per planned slot, seed " << seed;
        std::map<int, MoveType> expected;
        for (int i = 0; i < n; ++i) expected[c.drawn[i]] = FromDraw(draws[i]);
        if (c.horizontal) expected[c.horizontal] = MoveType::Horizontal;
        EXPECT_EQ(a.Assigner().Movers(), expected) << "seed " << seed;

        std::vector<MoveType> reported;
        // Creating the whole level checks the reports as well as the stored plan: platforms
        // outside the plan must still be reported, as None.
        for (int number = 1; number <= c.level + 2; ++number) {
            a.Create();
            reported.push_back(expected.count(number) ? expected[number] : MoveType::None);
        }
        EXPECT_EQ(a.assigned, reported) << "seed " << seed << ": one OnAssign per platform, the last one still";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MovementPlan,
                         ::testing::Values(PlanCase{1, {}, 0}, PlanCase{2, {}, 0}, PlanCase{3, {}, 4},
                                           PlanCase{4, {3}, 5}, PlanCase{5, {3}, 6}, PlanCase{6, {3}, 7},
                                           PlanCase{7, {3, 6}, 8}, PlanCase{8, {3, 6}, 9}, PlanCase{9, {3, 6}, 10},
                                           PlanCase{10, {3, 6, 9}, 11}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Covers each of the five possible draws, so the border between 3 and 4 is fixed from both sides.
TEST(PlanDraw, OnlyADrawOfFourMovesTheFourthLevelsThirdPlatformSideways) {
    for (int draw = 0; draw <= 4; ++draw) {
        Assigning a;
        engine::Random::Seed(SeedFor({draw}));
        a.NewLevel(4);
        for (int i = 0; i < 3; ++i) a.Create();
        EXPECT_EQ(a.assigned.back(), FromDraw(draw)) << "draw " << draw;
        EXPECT_EQ(Assigning::Motion(*a.current), draw == 4 ? "HM" : "VM") << "draw " << draw;
    }
}

// The highest level's plan is drawn slot by slot as its platforms come: they get the draws a plan
// drawn in full at the start would give, and the shared source moves on past all of the plan's draws.
TEST(PlanDraw, TheHighestLevelTakesTheDrawsOfAPlanDrawnInFull) {
    const int level = 1000000;
    int slots = 0;
    // Counts the multiples of three below 1000000: 3 up to 999999, which is 333333 slots.
    for (int k = 3; k < level + 2 - 2; k += 3) ++slots;
    // The second seed makes the first four drawn slots differ in a known way: platforms 3 and 9 go
    // up and down, 6 and 12 sideways. A slot given its neighbour's draw would then show.
    for (const std::uint64_t seed : {std::uint64_t{7}, SeedFor({-1, 4, -1, 4})}) {
        const std::vector<int> draws = Draws(seed, slots + 1);
        Assigning a;
        engine::Random::Seed(seed);
        a.NewLevel(level);
        // This is read before any platform exists, and it takes a number from the shared source.
        // The platforms created afterwards must still get the plan's draws, so the slots drawn
        // later cannot come from the shared source as it then stands.
        EXPECT_EQ(engine::Random::Range(0, 5), draws[slots]) << "seed " << seed;
        std::vector<MoveType> expected;
        for (int number = 1; number <= 13; ++number) {
            // Number 3 takes draws[0], 6 takes draws[1] and so on; the other numbers up to 13 stay
            // still.
            a.Create();
            expected.push_back(number % 3 == 0 ? FromDraw(draws[number / 3 - 1]) : MoveType::None);
        }
        EXPECT_EQ(a.assigned, expected) << "seed " << seed;
    }
}

// Level 3 moves its fourth platform sideways and draws nothing, so no seed is needed. After two
// platforms and a restart, that is the sixth creation overall. Had the count gone on, the fourth
// creation would have been the sideways one.
TEST(PlanDraw, ANewLevelStartsTheCountAgain) {
    Assigning a;
    a.NewLevel(3);
    a.Create();
    a.Create();
    a.NewLevel(3);
    for (int i = 0; i < 5; ++i) a.Create();
    EXPECT_EQ(a.assigned, (std::vector<MoveType>{MoveType::None, MoveType::None, MoveType::None, MoveType::None,
                                                 MoveType::None, MoveType::Horizontal, MoveType::None}));
}

// A sideways platform ends with the larger of its x scale and minHorizontal, its own y, and a z of
// 0: {0.4, 0.5, 1} with a minimum of 0.8 becomes {0.8, 0.5, 0}. Other types must keep x, y and z
// as they were.
struct ScaleCase {
    const char* name;
    int level;
    int number;  // the platform looked at; the third of level 4 is vertical with the seed used
    Vector3 before;
    float minHorizontal;
    MoveType type;
    Vector3 after;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class AssignedScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AssignedScale, ASidewaysPlatformIsWidenedAfterTheEventOthersKeepTheirScale) {
    const ScaleCase& c = GetParam();
    Assigning a(false, c.minHorizontal, c.before);
    engine::Random::Seed(SeedFor({-1}));
    a.NewLevel(c.level);
    for (int i = 0; i < c.number; ++i) a.Create();
    ASSERT_EQ(a.assigned.back(), c.type);
    // The scale noted during the event is still the old one, while the one read after Create has
    // been changed. Together they place the widening after OnAssign.
    EXPECT_EQ(a.scaleAtEvent.back(), c.before) << "subscribers see the platform as it was built";
    const Vector3 after = a.current->GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(after.x, c.after.x);
    EXPECT_FLOAT_EQ(after.y, c.after.y);
    EXPECT_FLOAT_EQ(after.z, c.after.z);
    const char* motion = c.type == MoveType::Horizontal ? "HM" : c.type == MoveType::Vertical ? "VM" : "";
    EXPECT_EQ(a.motionAtEvent.back(), motion) << "strategy, then mover, both before the event";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssignedScale,
    ::testing::Values(
        ScaleCase{
            "NarrowSidewaysWidenedToTheMinimum", 3, 4, {0.4f, 0.5f, 1}, 0.8f, MoveType::Horizontal, {0.8f, 0.5f, 0}},
        ScaleCase{"WideSidewaysKeepsItsWidth", 3, 4, {1.2f, 0.5f, 1}, 0.8f, MoveType::Horizontal, {1.2f, 0.5f, 0}},
        ScaleCase{"SidewaysAtTheMinimumKeepsIt", 3, 4, {0.8f, 0.3f, 2}, 0.8f, MoveType::Horizontal, {0.8f, 0.3f, 0}},
        ScaleCase{"VerticalKeepsItsScale", 4, 3, {0.4f, 0.5f, 1}, 0.8f, MoveType::Vertical, {0.4f, 0.5f, 1}},
        ScaleCase{"StillKeepsItsScale", 3, 1, {0.4f, 0.5f, 1}, 0.8f, MoveType::None, {0.4f, 0.5f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Level 4 with a first draw below 4 makes the third platform vertical and the fifth sideways, at
// indexes 2 and 4. They start at y = 4 and 8, far above the frog, with no walls about, so neither
// turns within the ten frames. The coordinate across the direction of travel must not change at
// all.
TEST(AssignedMotion, TheAttachedMoverDrivesTheStrategyItWasGiven) {
    Assigning a;
    engine::Random::Seed(SeedFor({-1}));
    a.NewLevel(4);
    std::vector<engine::SceneObject*> platforms;
    for (int i = 0; i < 5; ++i) platforms.push_back(&a.Create());
    const Vector2 vertical0 = platforms[2]->GetComponent<engine::Rigidbody2D>()->Position();
    const Vector2 sideways0 = platforms[4]->GetComponent<engine::Rigidbody2D>()->Position();
    for (int i = 0; i < 10; ++i) a.engine.Frame(Step);
    const Vector2 vertical = platforms[2]->GetComponent<engine::Rigidbody2D>()->Position();
    const Vector2 sideways = platforms[4]->GetComponent<engine::Rigidbody2D>()->Position();
    EXPECT_EQ(vertical.x, vertical0.x);
    EXPECT_GT(vertical.y, vertical0.y + 0.1f) << "upward first";
    EXPECT_GT(sideways.x, sideways0.x + 0.1f) << "to the right first";
    EXPECT_EQ(sideways.y, sideways0.y);
}

TEST(AssignedMotion, TheTestSwitchReportsItselfAndEveryPlatformStaysStill) {
    // The capture has to exist before the scene is loaded, because the error is reported during
    // the load, before a level starts.
    engine::LogCapture log;
    Assigning a(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Disable IsOffForTest before building!"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // With the switch off, level 10 would move platforms 3, 6, 9 and 11, so twelve still ones show
    // that the plan is not applied. The unchanged scale shows that the last platform was not
    // widened either.
    a.NewLevel(10);
    for (int i = 0; i < 12; ++i) a.Create();
    EXPECT_EQ(a.assigned, std::vector<MoveType>(12, MoveType::None)) << "exactly one OnAssign per platform";
    for (const std::string& m : a.motionAtEvent) EXPECT_EQ(m, "");
    EXPECT_EQ(a.current->GetTransform().LocalScale(), (Vector3{1, 0.5f, 1}));
}

}  // namespace
