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

engine::Routine NoteAtEndOfFrame() {
    co_await engine::WaitEndOfFrame();
    Note("endOfFrame");
}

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
    EXPECT_TRUE(JournalOf({"Off.enable", "Disabled.enable"}).empty());
    Journal().clear();
    w.Frame();
    EXPECT_EQ(JournalOf({"A.first", "B.first", "C.first", "A.fixed", "A.frame"}),
              (Lines{"A.first", "B.first", "C.first", "A.fixed", "A.frame"}))
        << "first-frame steps of objects made at load come before the first fixed step";
    EXPECT_TRUE(JournalOf({"Off.", "Disabled."}).empty());
    Journal().clear();
    w.Frame();
    EXPECT_TRUE(JournalOf({"A.first"}).empty()) << "once";
}

TEST(LifecycleLoad, EventRaisedFromAFirstFrameReachesEveryComponentEnabledAtLoad) {
    World w([](engine::Scene& s) {
        Put<Probe>(s, "Raiser").OnFirst = [](Probe&) { PingEvents::OnPing.Raise(1); };
        Put<PingListener>(s, "L1");
        Put<PingListener>(s, "L2");
    });
    w.Frame();
    EXPECT_EQ(JournalOf({"L"}), (Lines{"L1:1", "L2:1"}));
}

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
    EXPECT_EQ(Journal(), (Lines{"copy.create", "part.create", "copy.enable", "part.enable"}));
    Journal().clear();
    Probe& added = copy.AddComponent<Probe>();
    added.Label = "added";
    EXPECT_EQ(Journal(), (Lines{"Copy.create", "Copy.enable"})) << "the label is set after the call";
    Journal().clear();
    w.Frame();
    EXPECT_EQ(JournalOf({"copy.first", "copy.frame"}), (Lines{"copy.first", "copy.frame"}));
    EXPECT_EQ(JournalOf({"added.first", "added.frame"}), (Lines{"added.first", "added.frame"}));

    // Made during a frame's every-frame step: first frame and every frame from the next frame.
    Journal().clear();
    bool made = false;
    w.Get<Probe>("Copy").OnFrame = [&](Probe&) {
        if (!made) file->GetTemplate("Copy").Instantiate().SetName("Inner");
        made = true;
    };
    w.Frame();
    EXPECT_EQ(JournalOf({"copy.create", "copy.enable", "copy.first"}), (Lines{"copy.create", "copy.enable"}));
    Journal().clear();
    w.Frame();
    const Lines next = JournalOf({"copy.first", "copy.frame"});
    ASSERT_GE(next.size(), 2u);
    EXPECT_EQ(next[0], "copy.first");
}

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
    EXPECT_FALSE(w.Object("P/C").ActiveInHierarchy());
    EXPECT_TRUE(w.Object("P/C").ActiveSelf());
    Journal().clear();
    w.Object("P/C").SetActive(false);  // no change below an inactive parent
    w.Object("P/C").SetActive(true);
    EXPECT_TRUE(Journal().empty());
    w.Object("P").SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"P.enable", "C.enable"}));
    Journal().clear();
    w.Object("P/C/Off").SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"Off.enable"}));
}

// A listener with two handlers, subscribed in that order.
class TwoHandlers : public engine::Component {
public:
    std::function<void(TwoHandlers&)> OnFirstHandler;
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

TEST_P(LifecycleOwnChange, DuringARaise) {
    World w([](engine::Scene& s) {
        Put<TwoHandlers>(s, "Two");
        Put<PingListener>(s, "L");
        Put<Probe>(s, "Driver");
    });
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

TEST(LifecycleDestroy, DestroyedReceiverHearsUntilTheFrameEndsDeactivatedOneStopsAtOnce) {
    World w([](engine::Scene& s) {
        Put<PingListener>(s, "Destroyed");
        Put<PingListener>(s, "Deactivated");
        Put<Probe>(s, "Driver");
    });
    int frame = 0;
    w.Get<Probe>("Driver").OnFrame = [&](Probe&) {
        if (++frame != 1) return;
        engine::Destroy(w.Object("Destroyed"));
        w.Object("Deactivated").SetActive(false);
        PingEvents::OnPing.Raise(1);
    };
    w.Frame();
    EXPECT_EQ(JournalOf({"De"}), (Lines{"Destroyed:1"}));
    PingEvents::OnPing.Raise(2);
    EXPECT_EQ(JournalOf({"De"}), (Lines{"Destroyed:1"})) << "gone at the end of the frame";
    EXPECT_FALSE(PingEvents::OnPing.HasSubscribers());
}

TEST(LifecycleDestroy, GoesAtTheEndOfTheFrameDisabledThenDestroyedChildrenToo) {
    World w([](engine::Scene& s) {
        auto& o = Put<Probe>(s, "O");
        Put<Probe>(s, "K", &o.Owner());
        auto& other = Put<Probe>(s, "Other");
        Put<Probe>(s, "Comp", &other.Owner());
        Put<Probe>(s, "Driver");
    });
    engine::Ref<engine::SceneObject> o = &w.Object("O");
    engine::Ref<engine::SceneObject> k = &w.Object("O/K");
    engine::Ref<Probe> comp = &w.Get<Probe>("Other/Comp");
    w.Frame();
    Journal().clear();
    bool done = false;
    w.Get<Probe>("Driver").OnFrame = [&](Probe& d) {
        if (done) return;
        done = true;
        engine::Destroy(*o);
        engine::Destroy(*comp);
        engine::Destroy(*o);  // twice is once
        d.StartRoutine(NoteAtEndOfFrame());
    };
    w.Frame();
    EXPECT_EQ(JournalOf({"O.frame", "K.frame", "Comp.frame", "O.d", "K.d", "Comp.d", "endOfFrame"}),
              (Lines{"O.frame", "K.frame", "Comp.frame", "endOfFrame", "Comp.disable", "Comp.destroy", "O.disable",
                     "O.destroy", "K.disable", "K.destroy"}));
    EXPECT_FALSE(o);
    EXPECT_FALSE(k);
    EXPECT_FALSE(comp);
    EXPECT_EQ(w.Scene().Find("O"), nullptr);
    ASSERT_NE(w.Scene().Find("Other/Comp"), nullptr) << "destroying a component leaves its object";
    EXPECT_EQ(w.Object("Other/Comp").GetComponent<Probe>(), nullptr);
    Journal().clear();
    w.Frame();
    EXPECT_TRUE(JournalOf({"O.", "K.", "Comp."}).empty()) << "no step after it went";
}

// Notes when it is deleted, which is when its object is.
class Parting : public Probe {
public:
    ~Parting() override { Note("~" + Label); }
};

TEST(LifecycleDestroy, ATreeIsDeletedChildrenFirstAndTheOthersKeepTheirOrder) {
    World w([](engine::Scene& s) {
        Put<Parting>(s, "A").Label = "A";
        auto& b = Put<Parting>(s, "B");
        b.Label = "B";
        auto& c = Put<Parting>(s, "C", &b.Owner());
        c.Label = "C";
        Put<Parting>(s, "D", &c.Owner()).Label = "D";
        Put<Parting>(s, "E").Label = "E";
        Put<Parting>(s, "F", &b.Owner()).Label = "F";
        Put<Parting>(s, "G").Label = "G";
    });
    w.Frame();
    Journal().clear();
    engine::Destroy(w.Object("B"));
    w.Frame();
    EXPECT_EQ(JournalOf({"~"}), (Lines{"~D", "~F", "~C", "~B"}));
    Lines left;
    for (const auto& o : w.Scene().Objects()) left.push_back(o->Name());
    EXPECT_EQ(left, (Lines{"A", "E", "G"}));
    Journal().clear();
    w.Frame();
    EXPECT_EQ(JournalOf({"A.frame", "E.frame", "G.frame", "B.", "C.", "D.", "F."}),
              (Lines{"A.frame", "E.frame", "G.frame"}));
}

// A component that must be unique: a second copy destroys its own object at creation.
class Solo : public engine::Component {
public:
    static constexpr engine::TheOne<Solo> Instance{};
    void AtCreation() override { Instance.Claim(*this); }
    void WhenEnabled() override { Note(Name() + ".enable"); }
};
const engine::Registration<Solo> g_solo("CoreSolo");

TEST(LifecycleDestroy, CopyThatDestroysItselfAtCreationGoesWithoutAnotherStep) {
    for (const bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame ? "made in a frame" : "made outside a frame");
        auto file = engine::SceneFile::Parse(R"({"scene": "t",
            "objects": [{"name": "First", "components": [{"type": "CoreSolo"}]}],
            "templates": [{"name": "Again", "components": [{"type": "CoreSolo"}, {"type": "CoreProbe"}]}]})",
                                             "solo.json");
        World w([file](engine::Scene& s) {
            file->Build(s);
            Put<Probe>(s, "Driver");
        });
        auto make = [&] {
            engine::Ref<engine::SceneObject> copy = &file->GetTemplate("Again").Instantiate();
            EXPECT_TRUE(copy) << "still there when the call returns";
            auto& extra = w.Scene().CreateObject("Extra");
            extra.AddComponent<Solo>();
            extra.AddComponent<Probe>();
        };
        bool made = false;
        if (inFrame) {
            w.Get<Probe>("Driver").OnFrame = [&](Probe&) {
                if (!made) make();
                made = true;
            };
        } else {
            make();
        }
        w.Frame();
        EXPECT_EQ(w.engine.FindObjectsOfType<Solo>().size(), 1u);
        EXPECT_EQ(Solo::Instance->Name(), "First");
        EXPECT_EQ(JournalOf({"Again.", "Extra."}),
                  (Lines{"Again.create", "Extra.create", "Again.destroy", "Extra.destroy"}))
            << "the copies were switched off by their claim, and created parts still had their last step";
    }
}

// Takes its companion object with it when it goes.
class TakesCompanion : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Companion;  // the object that goes too
    void WhenDestroyed() override {
        if (Companion) engine::Destroy(*Companion);
    }
};

TEST(LifecycleDestroy, DestructionAskedForWhileASceneUnloadsIsSafe) {
    World w([](engine::Scene& s) {
        auto& taker = Put<TakesCompanion>(s, "Taker");
        Put<Probe>(s, "Companion");
        taker.Companion = s.Find("Companion");
    });
    Journal().clear();
    w.engine.LoadSceneNow("t");
    EXPECT_EQ(coretest::JournalOf({"Companion.d"}), (Lines{"Companion.disable", "Companion.destroy"}));
    ASSERT_NE(w.Scene().Find("Companion"), nullptr) << "the new scene's companion is untouched";
    w.Frame();
    EXPECT_NE(w.Scene().Find("Companion"), nullptr);
}

TEST(LifecycleDestroy, DestroyedStepThatDestroysAChildOfItsOwnTreeIsSafe) {
    for (const bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame ? "in a frame" : "outside a frame");
        World w([](engine::Scene& s) {
            auto& taker = Put<TakesCompanion>(s, "Taker");
            Put<Probe>(s, "Companion", &taker.Owner());
            taker.Companion = s.Find("Taker/Companion");
            Put<Probe>(s, "Driver");
        });
        bool asked = false;
        auto destroy = [&] {
            if (!asked) engine::Destroy(w.Object("Taker"));
            asked = true;
        };
        if (inFrame) {
            w.Get<Probe>("Driver").OnFrame = [&](Probe&) { destroy(); };
        } else {
            destroy();
        }
        w.Frame();
        EXPECT_EQ(w.Scene().Find("Taker"), nullptr);
        EXPECT_EQ(coretest::JournalOf({"Companion.d"}), (Lines{"Companion.disable", "Companion.destroy"}));
    }
}

TEST(LifecycleKeep, KeptObjectsSurviveSceneLoads) {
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
    template <class W>
    engine::Routine Wait(W wait, std::string what) {
        co_await wait;
        Note(what);
    }
    int _frames = 0;
};
const engine::Registration<Ordered> g_ordered("CoreOrdered", [](auto& t) { t.Operation("Op", &Ordered::Op); });

TEST(LifecycleFrame, RunsItsPartsInOrder) {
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
    w.Frame();
    Journal().clear();
    w.engine.Frame(3.0 / 60.0);
    EXPECT_EQ(Journal(), (Lines{"P.fixed", "physics", "P.fixed", "physics", "P.fixed", "physics", "P.frame"}));
}

}  // namespace
