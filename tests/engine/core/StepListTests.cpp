// The frame calls a component's every-frame and fixed steps only when its class has them; these
// cases check that no way of making a component, moving it or removing it loses or repeats a step.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreFixture.h"
#include "engine/core/Time.h"

using coretest::Journal;
using coretest::Note;

namespace {

struct FrameOnly : engine::Component {
    void EveryFrame() override { Note(Name() + ".frame"); }
};
struct FixedOnly : engine::Component {
    void EveryFixedStep() override { Note(Name() + ".fixed"); }
};
struct Inherits : FrameOnly {};  // its steps come from its base
struct Quiet : engine::Component {};

engine::Registration<FrameOnly> regFrame("TestStepFrameOnly");
engine::Registration<FixedOnly> regFixed("TestStepFixedOnly");
engine::Registration<Inherits> regInherits("TestStepInherits");
engine::Registration<Quiet> regQuiet("TestStepQuiet");

int Count(const std::string& line) {
    int n = 0;
    for (const auto& l : Journal()) n += l == line;
    return n;
}

// One frame of exactly one fixed step.
void OneStep(coretest::World& w) {
    Journal().clear();
    const auto before = engine::Time::FixedStepCount();
    w.Frame();
    ASSERT_EQ(engine::Time::FixedStepCount() - before, 1u);
}

}  // namespace

TEST(StepLists, EveryWayOfMakingAComponentGetsTheStepsOfItsClass) {
    auto file = engine::SceneFile::Parse(R"({"scene": "t", "objects": [
        {"name": "FileFrame", "components": [{"type": "TestStepFrameOnly"}]},
        {"name": "FileFixed", "components": [{"type": "TestStepFixedOnly"}]},
        {"name": "FileInherits", "components": [{"type": "TestStepInherits"}, {"type": "TestStepQuiet"}]}]})",
                                         "t.json");
    coretest::World w([file](engine::Scene& s) { file->Build(s); });
    w.Scene().CreateObject("AddedInherits").AddComponent<Inherits>();
    w.Scene().CreateObject("AddedFixed").AddComponent<FixedOnly>();
    w.Scene().CreateObject("Attached").Attach(std::make_unique<FrameOnly>(), true);  // its class unknown here
    w.Frame();
    OneStep(w);
    for (const char* line : {"FileFrame.frame", "FileFixed.fixed", "FileInherits.frame", "AddedInherits.frame",
                             "AddedFixed.fixed", "Attached.frame"})
        EXPECT_EQ(Count(line), 1) << line;
    EXPECT_EQ(Journal().size(), 6u);
}

TEST(StepLists, AComponentKeptAcrossLoadsOrDestroyedIsSteppedOnceOrNoMore) {
    coretest::World w([](engine::Scene& s) {
        s.CreateObject("Kept").AddComponent<FrameOnly>();
        s.CreateObject("Gone").AddComponent<FixedOnly>();
        s.CreateObject("Stays").AddComponent<FixedOnly>();
    });
    w.Frame();
    engine::KeepAcrossLoads(w.Object("Kept"));
    engine::Destroy(w.Object("Gone"));
    w.Frame();
    OneStep(w);
    EXPECT_EQ(Count("Kept.frame"), 1);
    EXPECT_EQ(Count("Gone.fixed"), 0);
    EXPECT_EQ(Count("Stays.fixed"), 1);
    w.engine.LoadSceneNow("t");  // a second Kept comes with the scene
    w.Frame();
    OneStep(w);
    EXPECT_EQ(Count("Kept.frame"), 2) << "the kept one and the new one, each once";
    EXPECT_EQ(Count("Stays.fixed"), 1);
}
