/*
 * Checks that an exception thrown in a component's step costs only that step: it becomes one error
 * line naming object, class and step, and the other components go on. Scenes are built from JSON
 * for registered classes and with Put for classes known only to the code. The journal shows which
 * steps ran and in what order, while LogCapture holds the error lines to compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFile.h"
#include "engine/platform/Log.h"

namespace {

using coretest::JournalOf;
using coretest::Note;
using coretest::PingEvents;
using coretest::PingListener;
using coretest::Probe;
using coretest::Put;
using coretest::World;
using Lines = std::vector<std::string>;

// Needs its frog, as a game component checks its editor-set references at creation.
class NeedsFrog : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Frog;  // the frog's object
    void AtCreation() override {
        // Throws before the note, so a missing "checked" line in the journal means the check
        // failed.
        if (!Frog) throw engine::NullReferenceError("Frog not set!");
        Note(Name() + ".checked");
    }
};
// This name is what the scene text uses as "type", and also what the error line prints. The field
// is filled from the scene text before AtCreation runs, or the object "Set" would fail its check
// too.
const engine::Registration<NeedsFrog> g_needsFrog("CoreNeedsFrog", [](auto& t) { t.Field("Frog", &NeedsFrog::Frog); });

// Uses a reference that may be empty in its every-frame step.
class UsesTarget : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Target;  // any object
    // The whole text is built before Note is called, so an empty Target throws first and leaves no
    // journal line.
    void EveryFrame() override { Note(Name() + ".at " + Target->Name()); }
};
const engine::Registration<UsesTarget> g_usesTarget("CoreUsesTarget",
                                                    [](auto& t) { t.Field("Target", &UsesTarget::Target); });

TEST(FailureAtCreation, MissingReferenceIsOneErrorLineAndTheGameGoesOn) {
    auto file = engine::SceneFile::Parse(R"({"scene": "t", "objects": [
        {"name": "Frog"},
        {"name": "Unset", "components": [{"type": "CoreNeedsFrog"}]},
        {"name": "After", "components": [{"type": "CoreProbe"}]},
        {"name": "Set", "components": [{"type": "CoreNeedsFrog", "Frog": "Frog"}]},
        {"name": "Loose", "components": [{"type": "CoreUsesTarget"}]},
        {"name": "Aimed", "components": [{"type": "CoreUsesTarget", "Target": "Frog"}]}]})",
                                         "failure.json");
    // Must exist before the World, whose constructor loads the scene and so logs the creation
    // error.
    engine::LogCapture log;
    World w([file](engine::Scene& s) { file->Build(s); });
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), Lines{"Unset/CoreNeedsFrog.AtCreation: Frog not set!"})
        << "the line names the object, the component and the step";
    EXPECT_EQ(w.engine.LastLoadFaults(), Lines{"failure.json: object 'Unset', component 'CoreNeedsFrog'"})
        << "the load knows its scene failed at creation, and in which file";
    // Creation runs through the whole scene before anything is enabled: "Set", placed later in the
    // file, is checked before "After" is enabled.
    EXPECT_EQ(JournalOf({"After.", "Set."}), (Lines{"After.create", "Set.checked", "After.enable"}));

    // Drops the creation error, so the two lines expected below come from the two frames alone.
    log.Clear();
    w.Frame();
    w.Frame();
    const std::string loose = "Loose/CoreUsesTarget.EveryFrame: Object reference not set to an instance of an object";
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), (Lines{loose, loose}))
        << "an empty reference used in a step: one line per failing step";
    EXPECT_EQ(JournalOf({"After.frame", "Aimed.at"}),
              (Lines{"After.frame", "Aimed.at Frog", "After.frame", "Aimed.at Frog"}))
        << "the other steps of each frame run";
}

// Raises in its every-frame step, noting what it did before and after.
class Raiser : public engine::Component {
public:
    void EveryFrame() override {
        Note("before");
        // A handler's exception passes out through Raise and ends this step, so "after" is noted
        // only when each handler returned.
        if (PingEvents::OnPing) PingEvents::OnPing.Raise(++_n);
        Note("after");
    }

private:
    // Goes up before the handlers run, so a failed raise still uses its number: frame one raises
    // 1, frame two raises 2, and L2 throws only on 1.
    int _n = 0;
};

TEST(FailureInAHandler, StopsTheRestOfItsRaiseAndTheRaisingStepOnly) {
    World w([](engine::Scene& s) {
        Put<PingListener>(s, "L1");
        Put<PingListener>(s, "L2");
        Put<PingListener>(s, "L3");
        Put<Raiser>(s, "R");
        Put<Probe>(s, "Later");
    });
    // The listener notes the value before it calls OnHandle, so "L2:1" is in the journal although
    // L2 fails. L3 comes after it in the raise and gets nothing.
    w.Get<PingListener>("L2").OnHandle = [](PingListener&, int v) {
        if (v == 1) throw std::runtime_error("L2 failed");
    };
    engine::LogCapture log;
    w.Frame();
    EXPECT_EQ(JournalOf({"before", "after", "L1", "L2", "L3", "Later.frame"}),
              (Lines{"before", "L1:1", "L2:1", "Later.frame"}));
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), Lines{"R/Raiser.EveryFrame: L2 failed"})
        << "the raising step's line (its class known only to the code: by that name)";
    coretest::Journal().clear();
    w.Frame();
    EXPECT_EQ(JournalOf({"before", "after", "L1", "L2", "L3", "Later.frame"}),
              (Lines{"before", "L1:2", "L2:2", "L3:2", "after", "Later.frame"}))
        << "the next raise runs normally";
}

// Classes no registry knows, in the shapes C++ names them: each line names the class alone.
template <class T>
class Counted : public engine::Component {};
struct Holder {
    class Inner : public engine::Component {};
};
}  // namespace

namespace failuretest {
// Sits in a named namespace, unlike the classes above, so its full name carries a qualifier that
// the line must drop.
class Named : public engine::Component {};
}  // namespace failuretest

namespace {

// StepName is asked directly, so no step has to fail. Template arguments, the enclosing class, the
// namespace and the enclosing function all have to go: Counted<std::vector<int>> on object "B"
// reads "B/Counted.AtCreation".
TEST(FailureLine, NamesAClassKnownOnlyToTheCodeByItsOwnName) {
    class Local : public engine::Component {};
    World w([](engine::Scene& s) {
        Put<Raiser>(s, "A");
        Put<Counted<std::vector<int>>>(s, "B");
        Put<Holder::Inner>(s, "C");
        Put<failuretest::Named>(s, "D");
        Put<Local>(s, "E");
    });
    EXPECT_EQ(engine::Lifecycle::StepName(w.Get<Raiser>("A"), "EveryFrame"), "A/Raiser.EveryFrame");
    EXPECT_EQ(engine::Lifecycle::StepName(w.Get<Counted<std::vector<int>>>("B"), "AtCreation"), "B/Counted.AtCreation");
    EXPECT_EQ(engine::Lifecycle::StepName(w.Get<Holder::Inner>("C"), "Destroyed"), "C/Inner.Destroyed");
    // With no step given, the text ends after the class, without a dot.
    EXPECT_EQ(engine::Lifecycle::StepName(w.Get<failuretest::Named>("D"), nullptr), "D/Named");
    EXPECT_EQ(engine::Lifecycle::StepName(w.Get<Local>("E"), "AtCreation"), "E/Local.AtCreation");
}

}  // namespace
