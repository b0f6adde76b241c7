/*
 * Feeds chosen positions to a PlatformCreator and checks the width, place and parent of the
 * platforms it makes. Creation sets up a scene with a frog and a creator and records the creator's
 * two events in one list, so that their order can be checked as well as their number. Select
 * raises the event that the creator answers, and its result is read straight afterwards without a
 * frame. The width carries over from one selection to the next, so each test starts with its own
 * Creation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneFile.h"
#include "engine/events/Event.h"
#include "engine/platform/Log.h"
#include "game/core/GameEvents.h"
#include "game/platforms/PlatformCreator.h"
#include "game/player/PlayScene.h"

using engine::Vector2;
using namespace playscene;

namespace {

// The height scale of 0.5 differs from the width scale, so a creator that changed both would be
// noticed.
constexpr const char* Templates = R"({
  "scene": "templates",
  "templates": [
    {"name": "Platform", "scale": [1, 0.5, 1], "components": [{"type": "PlatformLook", "Width": 3.276102}],
     "children": [{"name": "Cap"}]},
    {"name": "Poof"}
  ]
})";

// Away from the origin, so that world and local positions differ for anything placed under the
// creator.
constexpr Vector2 CreatorAt{1.0f, 2.0f};
constexpr float PlatformWidth = 3.276102f;  // as the template's look

// The lists are declared before the listeners that write to them. The pointers in created do not
// own the platforms, which belong to the scene.
struct Creation {
    std::shared_ptr<engine::SceneFile> file = engine::SceneFile::Parse(Templates, "templates");
    engine::Engine engine;
    PlatformCreator* creator = nullptr;
    std::vector<std::string> events;
    std::vector<engine::SceneObject*> created;
    engine::Listener<engine::SceneObject*> onCreate{PlatformCreatorEvents::OnCreate, [this](engine::SceneObject* p) {
                                                        events.push_back("create");
                                                        created.push_back(p);
                                                    }};
    engine::Listener<> onReset{PlatformCreatorEvents::OnRatioReset, [this] { events.push_back("reset"); }};

    Creation(float dropRate, float frogWidth, bool testWide = false) {
        Load(engine, [&](engine::Scene& s) {
            auto& frog = Object(s, "Frog", {0, -5});
            Box(frog, {frogWidth, 0.5f});
            auto& c = Object(s, "Creator", CreatorAt);
            creator = &Add<PlatformCreator>(c);
            creator->PlatformTemplate = file->GetTemplate("Platform");
            creator->CreatePoof = file->GetTemplate("Poof");
            creator->Frog = frog.GetComponent<engine::BoxCollider2D>();
            creator->RatioDropRate = dropRate;
            creator->IsTestWide = testWide;
        });
    }
    // Takes the place of the positioner. The second argument is the same for all tests here.
    void Select(Vector2 pos) { PlatformPositionerEvents::OnSelectPos.Raise(pos, 0.8f); }
};

struct WidthCase {
    const char* name;
    float dropRate;
    float frogWidth;
    bool testWide;
    std::vector<float> ratios;     // of the platforms created, in order
    std::vector<int> resetDuring;  // creations (from 0) during which OnRatioReset comes
};

class WidthSequence : public ::testing::TestWithParam<WidthCase> {};

// Checks the scale of each platform, the width left ready for the next one and the order of all
// events.
TEST_P(WidthSequence, EachPlatformIsOneStepNarrowerUntilTheFrogWouldNotFit) {
    const WidthCase& c = GetParam();
    // Started before the scene is built, so that a message logged during set-up is caught as well.
    engine::LogCapture log;
    Creation k(c.dropRate, c.frogWidth, c.testWide);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < c.ratios.size(); ++i) {
        k.Select({0.5f * static_cast<float>(i), 3.0f + static_cast<float>(i)});
        if (std::find(c.resetDuring.begin(), c.resetDuring.end(), static_cast<int>(i)) != c.resetDuring.end())
            expected.push_back("reset");
        expected.push_back("create");
        // One selection makes exactly one platform. Asserted because the platform is then read by
        // index.
        ASSERT_EQ(k.created.size(), i + 1);
        const engine::Vector3 scale = k.created[i]->GetTransform().LocalScale();
        EXPECT_NEAR(scale.x, c.ratios[i], 1e-5f) << "platform " << i;
        EXPECT_EQ(scale.y, 0.5f);
        EXPECT_EQ(scale.z, 0.0f);
        // CurrWidth already holds the width of the platform to come, so it is compared with the
        // next ratio. The last entry has no successor, and -1 skips the check.
        const float next = i + 1 < c.ratios.size() ? c.ratios[i + 1] : -1.0f;
        if (next > 0) {
            EXPECT_NEAR(k.creator->CurrWidth(), next * PlatformWidth, 1e-4f) << "after " << i;
        }
    }
    EXPECT_EQ(k.events, expected) << "a reset comes before the creation of the narrowest platform";
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "TestWide is on, disable before building!"), c.testWide);
}

INSTANTIATE_TEST_SUITE_P(Rates, WidthSequence,
                         ::testing::Values(WidthCase{"TenthStepsWithAFrogOneWide",
                                                     0.1f,
                                                     1.0f,
                                                     false,
                                                     {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 1.0f, 0.9f},
                                                     {6}},
                                           WidthCase{"NoDropNeverResets", 0.0f, 1.0f, false, {1, 1, 1, 1}, {}},
                                           WidthCase{
                                               "OneStepIsAlreadyTooNarrow", 0.9f, 1.0f, false, {1, 1, 1}, {0, 1, 2}},
                                           WidthCase{"TestWideKeepsFullWidth", 0.1f, 1.0f, true, {1, 1, 1, 1}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WidthBoundary, ANextWidthOfExactlyTheFrogPlusClearanceIsUsed) {
    const float next = 0.5f * PlatformWidth;
    // Subtraction may round, so the loops move one representable float at a time, down and then
    // up, until adding the clearance gives exactly the next width.
    float exact = next - 0.05f;
    while (exact + 0.05f > next) exact = std::nextafter(exact, 0.0f);
    while (exact + 0.05f < next) exact = std::nextafter(exact, 2.0f);
    ASSERT_EQ(exact + 0.05f, next);
    // From the exact fit, steps up to the first frog width whose sum with the clearance is greater
    // than the next width.
    float wider = exact;
    while (wider + 0.05f <= next) wider = std::nextafter(wider, 2.0f);
    struct Case {
        float frogWidth;
        float secondRatio;
    };
    // With a drop of 0.5 the second platform is at half width if the frog just fits, and back at
    // full width if the frog is the least bit wider.
    for (const Case& c : {Case{exact, 0.5f}, Case{wider, 1.0f}}) {
        Creation k(0.5f, c.frogWidth);
        // Bounds that were off by a rounding step would move the case to the other side of the
        // limit.
        ASSERT_EQ(k.creator->Frog->GetBounds().size.x, c.frogWidth) << "the frog is measured exactly";
        k.Select({0, 3});
        k.Select({0, 6});
        ASSERT_EQ(k.created.size(), 2u);
        EXPECT_EQ(k.created[1]->GetTransform().LocalScale().x, c.secondRatio) << "frog width " << c.frogWidth;
    }
}

TEST(Creation, CopiesGoWhereTheyWereChosenUnderTheCreator) {
    Creation k(0.1f, 1.0f);
    k.Select({-1.5f, 7.25f});
    ASSERT_EQ(k.created.size(), 1u);
    // This is the world position. Had the choice been taken as local to the creator at (1, 2), the
    // platform would stand at (-0.5, 9.25).
    const engine::Vector3 at = k.created[0]->GetTransform().Position();
    EXPECT_NEAR(at.x, -1.5f, 1e-5f);
    EXPECT_NEAR(at.y, 7.25f, 1e-5f);
    EXPECT_EQ(k.created[0]->GetTransform().Parent(), &k.creator->GetTransform());
    const auto& children = k.creator->GetTransform().Children();
    ASSERT_EQ(children.size(), 2u) << "the poof and the platform";
    EXPECT_EQ(children[0]->Owner().Name(), "Poof");
    EXPECT_NEAR(children[0]->Position().x, -1.5f, 1e-5f);
    EXPECT_NEAR(children[0]->Position().y, 7.25f, 1e-5f);
}

// After two creations the next ratio would be 0.8. The new level puts it back to 1 at once, and
// the event list stays free of "reset", which belongs to the narrowing rule alone.
TEST(Creation, ANewLevelStartsAtFullWidthWithoutAnEvent) {
    Creation k(0.1f, 1.0f);
    k.Select({0, 3});
    k.Select({0, 6});
    LevelTrackerEvents::OnNewLevel.Raise(2, 4);
    EXPECT_EQ(k.creator->CurrWidth(), PlatformWidth);
    k.Select({0, 9});
    EXPECT_EQ(k.created.back()->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(k.events, (std::vector<std::string>{"create", "create", "create"}));
}

// The later selection is ignored entirely: no platform appears and the width does not take another
// step. The creator itself stays registered as the instance.
TEST(Creation, NothingIsCreatedAfterTheLastPlatform) {
    Creation k(0.1f, 1.0f);
    k.Select({0, 3});
    LevelTrackerEvents::OnLastPlatform.Raise(k.created.back());
    const float width = k.creator->CurrWidth();
    k.Select({0, 6});
    EXPECT_EQ(k.created.size(), 1u);
    EXPECT_EQ(k.creator->CurrWidth(), width);
    EXPECT_EQ(PlatformCreator::Instance.Get(), k.creator);
}

// Adds a second creator during a frame, as a copied object would.
struct SecondCreator : engine::Component {
    void EveryFrame() override {
        // EveryFrame comes again with later frames, so the flag limits this to a single extra
        // creator.
        if (done) return;
        done = true;
        engine::ActiveScene().CreateObject("Second").AddComponent<PlatformCreator>();
    }
    bool done = false;
};

TEST(Creation, ASecondCreatorRemovesItsOwnObject) {
    Creation k(0.1f, 1.0f);
    engine::ActiveScene().CreateObject("Spawner").AddComponent<SecondCreator>();
    // The second creator is made during this frame, and its object has to be gone by the end of
    // it, with the first still the instance.
    k.engine.Frame(Step);
    EXPECT_EQ(engine::ActiveScene().Find("Second"), nullptr);
    EXPECT_EQ(PlatformCreator::Instance.Get(), k.creator);
}

}  // namespace
