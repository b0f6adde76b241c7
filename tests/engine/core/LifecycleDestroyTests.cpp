// Destroying objects and components: when they go, in what order, and what they may do on the way.
#include <gtest/gtest.h>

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

// Marks in the journal the point where end-of-frame routines resume, so the order of destruction
// can be compared with it.
engine::Routine NoteAtEndOfFrame() {
    co_await engine::WaitEndOfFrame();
    Note("endOfFrame");
}

// Both listeners unsubscribe in WhenDisabled; what differs is when that runs. SetActive(false)
// runs it at once, before the raise of 1, while Destroy leaves it to the end of the frame, so only
// "Destroyed" hears the 1.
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
    // The prefix "De" catches the lines of both listeners, so a "Deactivated:1" would show up here
    // too.
    EXPECT_EQ(JournalOf({"De"}), (Lines{"Destroyed:1"}));
    PingEvents::OnPing.Raise(2);
    EXPECT_EQ(JournalOf({"De"}), (Lines{"Destroyed:1"})) << "gone at the end of the frame";
    // The event is static and outlives the World, so a subscription left behind would point at a
    // deleted listener.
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
    // Taken while the objects exist; after the destruction these references must read as empty
    // rather than dangle.
    engine::Ref<engine::SceneObject> o = &w.Object("O");
    engine::Ref<engine::SceneObject> k = &w.Object("O/K");
    engine::Ref<Probe> comp = &w.Get<Probe>("Other/Comp");
    // A first plain frame gets the first-frame steps over with; the journal is then cleared so
    // that only the destroying frame is compared.
    w.Frame();
    Journal().clear();
    bool done = false;
    // Driver is attached last, so the others have already had their frame step when it asks for
    // their destruction.
    w.Get<Probe>("Driver").OnFrame = [&](Probe& d) {
        if (done) return;
        done = true;
        engine::Destroy(*o);
        engine::Destroy(*comp);
        engine::Destroy(*o);  // twice is once
        d.StartRoutine(NoteAtEndOfFrame());
    };
    w.Frame();
    // Routines waiting for the end of the frame resume before anything is removed. The component
    // then goes before the object, though the object was asked for first. Within the tree the
    // parent has both its steps before the child has its first, and the second Destroy of O adds
    // no lines.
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
    // Label is a member of Probe and still alive in this destructor. It has to be set, or the note
    // is a bare "~".
    ~Parting() override { Note("~" + Label); }
};

// The tree is B with children C and F, and D under C. E is created between D and F, so the objects
// to remove do not lie side by side in the scene's list, and closing the gaps must not reorder A,
// E and G.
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
    // The order equals the tree listed level by level, B C F D, read backwards: no parent is
    // deleted while a child of it is left.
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
    // The first to claim stays the instance; a later claim leaves it in place and destroys the
    // claimant's object.
    void AtCreation() override { Instance.Claim(*this); }
    void WhenEnabled() override { Note(Name() + ".enable"); }
};
const engine::Registration<Solo> g_solo("CoreSolo");

// Runs once inside a frame step and once outside, since the copy's removal waits for the end of a
// frame in both cases.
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
            // Instantiate returns a reference, so the copy must outlive the call even though its
            // claim has already asked for its destruction.
            engine::Ref<engine::SceneObject> copy = &file->GetTemplate("Again").Instantiate();
            EXPECT_TRUE(copy) << "still there when the call returns";
            auto& extra = w.Scene().CreateObject("Extra");
            // The claim fails during this call, so the Probe below is added to an object already
            // on its way out. It still gets its creation step and, to match, its destroyed step.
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
        // No enable line for either copy, and so no disable line: a component that was never
        // enabled is not disabled on its way out.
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
        // The reference is empty if the companion went first, and then there is nothing to ask
        // for.
        if (Companion) engine::Destroy(*Companion);
    }
};

// Loading "t" again unloads the old scene and builds a new one with the same names. The old
// Taker's request must reach only the old Companion, which still has its last two steps exactly
// once.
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
    // A request left over from the unload would be carried out at the end of this frame, so the
    // new companion is looked up once more afterwards.
    w.Frame();
    EXPECT_NE(w.Scene().Find("Companion"), nullptr);
}

// The parent's destroyed step runs while the child is still there, so it asks for an object that
// is already going with the tree. The child must still be disabled and destroyed once, not twice.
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
            // Asks once only: after Taker has gone, Object would throw for the missing path.
            if (!asked) engine::Destroy(w.Object("Taker"));
            asked = true;
        };
        if (inFrame) {
            w.Get<Probe>("Driver").OnFrame = [&](Probe&) { destroy(); };
        } else {
            destroy();
        }
        // Destruction asked for outside a frame is also checked only after a frame has ended.
        w.Frame();
        EXPECT_EQ(w.Scene().Find("Taker"), nullptr);
        EXPECT_EQ(coretest::JournalOf({"Companion.d"}), (Lines{"Companion.disable", "Companion.destroy"}));
    }
}

}  // namespace
