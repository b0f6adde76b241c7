/*
 * Checks when a component's steps run: at load, for copies and additions made later, on
 * activation, during an event raise, across scene loads and inside one frame. A test builds a
 * World from a callback that fills the scene, drives it frame by frame and compares the lines the
 * components wrote with the lines expected. Those lines go into one shared journal, so a test
 * clears it before the stretch it wants to judge, and JournalOf picks out the lines that matter
 * there. The order of the lines is the thing under test, so the order in which objects are put
 * into the scene matters too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TheOne.h"

namespace {

using coretest::Journal;
using coretest::JournalOf;
using coretest::Note;
using coretest::PingEvents;
using coretest::PingListener;
using coretest::Probe;
using coretest::Put;
using coretest::World;
using Lines = std::vector<std::string>;

// The create lines of A, B and C all come before the first enable line, so an enabled step can
// count on the other objects of the load having been created. Within each round the order is that
// of the Put calls.
TEST(LifecycleLoad, CreatesThenEnablesEverythingBeforeAnyFirstFrame) {
    World w([](engine::Scene& s) {
        Put<Probe>(s, "A");
        Put<Probe>(s, "B");
        Put<Probe>(s, "Off").Owner().SetActive(false);
        Put<Probe>(s, "Disabled").SetEnabled(false);
        Put<Probe>(s, "C");
    });
    EXPECT_EQ(JournalOf({"A.", "B.", "C."}),
              (Lines{"A.create", "B.create", "C.create", "A.enable", "B.enable", "C.enable"}));
    // Only the enable lines are looked at here; whether the switched-off two have had their
    // creation step is left open.
    EXPECT_TRUE(JournalOf({"Off.enable", "Disabled.enable"}).empty());
    Journal().clear();
    w.Frame();
    // The filter takes the fixed and every-frame lines of A alone, which is enough to place them
    // after the last first-frame line, C.first.
    EXPECT_EQ(JournalOf({"A.first", "B.first", "C.first", "A.fixed", "A.frame"}),
              (Lines{"A.first", "B.first", "C.first", "A.fixed", "A.frame"}))
        << "first-frame steps of objects made at load come before the first fixed step";
    EXPECT_TRUE(JournalOf({"Off.", "Disabled."}).empty());
    Journal().clear();
    w.Frame();
    EXPECT_TRUE(JournalOf({"A.first"}).empty()) << "once";
}

// Raiser is put first, so its first-frame step runs before the listeners have had theirs. They
// hear the event all the same, because enabling was finished for the whole load before the first
// frame began.
TEST(LifecycleLoad, EventRaisedFromAFirstFrameReachesEveryComponentEnabledAtLoad) {
    World w([](engine::Scene& s) {
        Put<Probe>(s, "Raiser").OnFirst = [](Probe&) { PingEvents::OnPing.Raise(1); };
        Put<PingListener>(s, "L1");
        Put<PingListener>(s, "L2");
    });
    w.Frame();
    EXPECT_EQ(JournalOf({"L"}), (Lines{"L1:1", "L2:1"}));
}

// Late is disabled during raise 1 and is not told of it afterwards: enabling it adds no line, and
// raise 2 then reaches both, Early first.
TEST(LifecycleLoad, ComponentEnabledAfterARaiseNeverSeesIt) {
    World w([](engine::Scene& s) {
        Put<PingListener>(s, "Early");
        Put<PingListener>(s, "Late").SetEnabled(false);
    });
    PingEvents::OnPing.Raise(1);
    w.Get<PingListener>("Late").SetEnabled(true);
    PingEvents::OnPing.Raise(2);
    EXPECT_EQ(JournalOf({"Early", "Late"}), (Lines{"Early:1", "Early:2", "Late:2"}));
}

// A template copy (from a scene file) and an added component run their creation and enabled
// steps inside the call that made them, and their first frame before their first every frame.
TEST(LifecycleLater, CopiesAndAddedComponentsStartInsideTheCall) {
    auto file = engine::SceneFile::Parse(R"({"scene": "t", "templates": [
        {"name": "Copy", "components": [{"type": "CoreProbe", "Label": "copy"}],
         "children": [{"name": "Part", "components": [{"type": "CoreProbe", "Label": "part"}]}]}]})",
                                         "later.json");
    World w([file](engine::Scene& s) { file->Build(s); });
    Journal().clear();
    engine::SceneObject& copy = file->GetTemplate("Copy").Instantiate();
    // The whole copied tree is created before any of it is enabled, parent before child. The lines
    // carry the labels from the scene text, so fields are already filled in when the creation step
    // runs.
    EXPECT_EQ(Journal(), (Lines{"copy.create", "part.create", "copy.enable", "part.enable"}));
    Journal().clear();
    // The label is still unset while AddComponent runs, so these two lines carry the object's
    // name, "Copy", and later ones carry "added".
    Probe& added = copy.AddComponent<Probe>();
    added.Label = "added";
    EXPECT_EQ(Journal(), (Lines{"Copy.create", "Copy.enable"})) << "the label is set after the call";
    Journal().clear();
    w.Frame();
    EXPECT_EQ(JournalOf({"copy.first", "copy.frame"}), (Lines{"copy.first", "copy.frame"}));
    EXPECT_EQ(JournalOf({"added.first", "added.frame"}), (Lines{"added.first", "added.frame"}));

    // Made during a frame's every-frame step: first frame and every frame from the next frame.
    Journal().clear();
    // Keeps the hook from making another copy in the following frame, which would mix further
    // create lines into the journal.
    bool made = false;
    w.Get<Probe>("Copy").OnFrame = [&](Probe&) {
        if (!made) file->GetTemplate("Copy").Instantiate().SetName("Inner");
        made = true;
    };
    w.Frame();
    EXPECT_EQ(JournalOf({"copy.create", "copy.enable", "copy.first"}), (Lines{"copy.create", "copy.enable"}));
    Journal().clear();
    w.Frame();
    // The outer and the inner copy both carry the label "copy". The outer one had its first frame
    // long ago, so a leading "copy.first" can only be the inner one's, and it comes before either
    // every-frame line.
    const Lines next = JournalOf({"copy.first", "copy.frame"});
    ASSERT_GE(next.size(), 2u);
    EXPECT_EQ(next[0], "copy.first");
}

// The tree is P over C, with Off and Disabled below C. Switching P off writes a line for P and
// then C; the other two were not running, so they have nothing to end.
TEST(LifecycleActivation, CascadesToChildrenAtOnce) {
    World w([](engine::Scene& s) {
        auto& parent = Put<Probe>(s, "P");
        auto& child = Put<Probe>(s, "C", &parent.Owner());
        Put<Probe>(s, "Off", &child.Owner()).Owner().SetActive(false);
        Put<Probe>(s, "Disabled", &child.Owner()).SetEnabled(false);
    });
    Journal().clear();
    w.Object("P").SetActive(false);
    EXPECT_EQ(Journal(), (Lines{"P.disable", "C.disable"}));
    // C's own flag stays on while its parent is off. That is how it comes back with P without
    // being asked.
    EXPECT_FALSE(w.Object("P/C").ActiveInHierarchy());
    EXPECT_TRUE(w.Object("P/C").ActiveSelf());
    Journal().clear();
    w.Object("P/C").SetActive(false);  // no change below an inactive parent
    w.Object("P/C").SetActive(true);
    EXPECT_TRUE(Journal().empty());
    w.Object("P").SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"P.enable", "C.enable"}));
    Journal().clear();
    // With P and C active again, turning on Off's own flag is enough to enable it inside the call.
    w.Object("P/C/Off").SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"Off.enable"}));
}

// A listener with two handlers, subscribed in that order.
class TwoHandlers : public engine::Component {
public:
    // Runs after the first handler has written its line, so the "a:" line is there whatever the
    // hook does. Left empty, it does nothing.
    std::function<void(TwoHandlers&)> OnFirstHandler;
    // Subscribing here ties hearing events to being enabled, which is why disabling or
    // deactivating silences both handlers.
    void WhenEnabled() override {
        PingEvents::OnPing.Subscribe<&TwoHandlers::First>(this);
        PingEvents::OnPing.Subscribe<&TwoHandlers::Second>(this);
    }
    void WhenDisabled() override {
        PingEvents::OnPing.Unsubscribe<&TwoHandlers::First>(this);
        PingEvents::OnPing.Unsubscribe<&TwoHandlers::Second>(this);
    }
    void First(int v) {
        Note("a:" + std::to_string(v));
        if (OnFirstHandler) OnFirstHandler(*this);
    }
    void Second(int v) { Note("b:" + std::to_string(v)); }
};

// The first handler of a raise does something to its own component; the rest of that raise still
// runs, the change shows from the next raise (a destroyed one goes at the end of the frame).
struct OwnChangeCase {
    const char* name;
    std::function<void(TwoHandlers&)> act;
    Lines sameFrame;  // raise 2 in the same frame
    Lines nextFrame;  // raise 3 in the next frame
};

class LifecycleOwnChange : public ::testing::TestWithParam<OwnChangeCase> {};

// The driver raises 1 and 2 from a single every-frame step, so both fall before that frame's
// destructions, and raises 3 a frame later. The change is made inside handler a of raise 1.
TEST_P(LifecycleOwnChange, DuringARaise) {
    World w([](engine::Scene& s) {
        Put<TwoHandlers>(s, "Two");
        Put<PingListener>(s, "L");
        Put<Probe>(s, "Driver");
    });
    // Without this flag raises 2 and 3 would act again wherever handler a still hears them.
    bool acted = false;
    w.Get<TwoHandlers>("Two").OnFirstHandler = [&](TwoHandlers& self) {
        if (!acted) GetParam().act(self);
        acted = true;
    };
    int frame = 0;
    w.Get<Probe>("Driver").OnFrame = [&](Probe&) {
        ++frame;
        if (frame == 1) {
            PingEvents::OnPing.Raise(1);
            PingEvents::OnPing.Raise(2);
        } else if (frame == 2) {
            PingEvents::OnPing.Raise(3);
        }
    };
    w.Frame();
    EXPECT_EQ(JournalOf({"a:1", "b:1", "L:1"}), (Lines{"a:1", "b:1", "L:1"})) << "the whole snapshot runs";
    EXPECT_EQ(JournalOf({"a:2", "b:2", "L:2"}), GetParam().sameFrame);
    w.Frame();
    EXPECT_EQ(JournalOf({"a:3", "b:3", "L:3"}), GetParam().nextFrame);
}

// Disabling takes both handlers off before raise 2, and unsubscribing First leaves only b. A
// destroyed object or component still hears raise 2 and is gone by raise 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleOwnChange,
    ::testing::Values(
        OwnChangeCase{"DeactivatesItsObject", [](TwoHandlers& t) { t.Owner().SetActive(false); }, {"L:2"}, {"L:3"}},
        OwnChangeCase{"DisablesItself", [](TwoHandlers& t) { t.SetEnabled(false); }, {"L:2"}, {"L:3"}},
        OwnChangeCase{"UnsubscribesOneHandler",
                      [](TwoHandlers& t) { PingEvents::OnPing.Unsubscribe<&TwoHandlers::First>(&t); },
                      {"b:2", "L:2"},
                      {"b:3", "L:3"}},
        OwnChangeCase{
            "DestroysItsObject", [](TwoHandlers& t) { engine::Destroy(t.Owner()); }, {"a:2", "b:2", "L:2"}, {"L:3"}},
        OwnChangeCase{"DestroysItself", [](TwoHandlers& t) { engine::Destroy(t); }, {"a:2", "b:2", "L:2"}, {"L:3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LifecycleKeep, KeptObjectsSurviveSceneLoads) {
    // The builder runs again at each load, and the count makes it put the kept pair only the first
    // time. Otherwise a reload would add a second Kept beside the surviving one. The shared
    // pointer lets copies of the callback share one count.
    auto builds = std::make_shared<int>(0);
    World w([builds](engine::Scene& s) {
        if ((*builds)++ == 0) {
            auto& kept = Put<Probe>(s, "Kept");
            Put<Probe>(s, "KeptChild", &kept.Owner());
        }
        Put<Probe>(s, "Local");
    });
    engine::KeepAcrossLoads(w.Object("Kept"));
    EXPECT_EQ(w.Scene().Find("Kept"), nullptr) << "moved out of the scene";
    Journal().clear();
    w.engine.LoadSceneNow("t");
    EXPECT_TRUE(JournalOf({"Kept.", "KeptChild."}).empty()) << "no step: it was never unloaded";
    // The old Local is disabled and destroyed before the new one is created, so the two never run
    // side by side.
    EXPECT_EQ(JournalOf({"Local."}), (Lines{"Local.disable", "Local.destroy", "Local.create", "Local.enable"}));

    // A load asked for in a frame happens at its end; the kept object keeps running.
    w.Get<Probe>("Local").OnFrame = [](Probe&) { engine::LoadScene("t"); };
    Journal().clear();
    const auto loads = w.engine.SceneLoadCount();
    w.Frame();
    EXPECT_EQ(w.engine.SceneLoadCount(), loads + 1);
    w.Frame();
    EXPECT_EQ(JournalOf({"Kept.frame", "KeptChild.frame"}),
              (Lines{"Kept.frame", "KeptChild.frame", "Kept.frame", "KeptChild.frame"}));
    std::vector<std::string> names;
    for (Probe* p : w.engine.FindObjectsOfType<Probe>()) names.push_back(p->Name());
    // The scene's own objects are listed before the kept ones, although Kept is the older object.
    EXPECT_EQ(names, (Lines{"Local", "Kept", "KeptChild"}));
}

// Records fixed steps' simulation and the frame's input and rendering.
struct StepModule : engine::SceneModule {
    explicit StepModule(engine::Scene&) {}
    void AfterFixedStep(float) override { Note("physics"); }
};
struct Services : engine::EngineService {
    void ProcessInput() override { Note("input"); }
    void Render() override { Note("render"); }
};

// Uses its first two frames to set up one observed frame. In frame 1 it starts two waits and a
// delayed call of 0.01 s, shorter than a 1/60 s frame, so they come due in frame 2. In frame 2 it
// adds an end-of-frame wait and destroys itself, which puts both at the end of that same frame.
class Ordered : public engine::Component {
public:
    void Op() { Note("invoke"); }
    void EveryFixedStep() override { Note("fixed"); }
    void EveryFrame() override {
        Note("frame");
        if (++_frames == 1) {
            StartRoutine(Wait(engine::WaitGameSeconds(0.01), "gameWait"));
            StartRoutine(Wait(engine::WaitRealSeconds(0.01), "realWait"));
            Invoke("Op", 0.01f);
        } else if (_frames == 2) {
            StartRoutine(Wait(engine::WaitEndOfFrame(), "endOfFrame"));
            engine::Destroy(*this);
        }
    }
    void WhenDisabled() override { Note("disable"); }
    void WhenDestroyed() override { Note("destroy"); }

private:
    // Both parameters are taken by value, so they are copied into the coroutine and still exist
    // when it resumes, long after the caller's temporaries have gone.
    template <class W>
    engine::Routine Wait(W wait, std::string what) {
        co_await wait;
        Note(what);
    }
    int _frames = 0;
};
const engine::Registration<Ordered> g_ordered("CoreOrdered", [](auto& t) { t.Operation("Op", &Ordered::Op); });

TEST(LifecycleFrame, RunsItsPartsInOrder) {
    // Declared before the world, so it outlives it; the engine holds its address between
    // AddService and RemoveService.
    Services services;
    World w([](engine::Scene& s) {
        s.Module<StepModule>();
        Put<Ordered>(s, "O");
    });
    w.engine.AddService(&services);
    w.Frame();
    Journal().clear();
    w.Frame();
    w.engine.RemoveService(&services);
    const Lines& j = Journal();
    ASSERT_GE(j.size(), 9u);
    EXPECT_EQ(Lines(j.begin(), j.begin() + 4), (Lines{"fixed", "physics", "input", "frame"}));
    const Lines waits(j.begin() + 4, j.begin() + 7);
    for (const char* kind : {"gameWait", "realWait", "invoke"})
        EXPECT_NE(std::find(waits.begin(), waits.end(), kind), waits.end())
            << kind << " resumes after the every-frame steps";
    EXPECT_EQ(Lines(j.begin() + 7, j.end()), (Lines{"render", "endOfFrame", "disable", "destroy"}));
}

TEST(LifecycleFrame, SeveralFixedStepsComeFirstEachBeforeItsSimulation) {
    World w([](engine::Scene& s) {
        s.Module<StepModule>();
        Put<Probe>(s, "P");
    });
    // Gets the first-frame step out of the way, so the frame measured below holds nothing but
    // regular steps.
    w.Frame();
    Journal().clear();
    // A frame of 3/60 s holds three fixed steps of 1/60 s. Each is followed by its own simulation,
    // and the every-frame step still runs just once.
    w.engine.Frame(3.0 / 60.0);
    EXPECT_EQ(Journal(), (Lines{"P.fixed", "physics", "P.fixed", "physics", "P.fixed", "physics", "P.frame"}));
}

}  // namespace
