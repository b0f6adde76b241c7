/*
 * Checks that handlers named in DeclareHandlers are bound before the enabled step and unbound
 * after the disabled one. The component raises OnPing inside both steps, so hearing itself proves
 * that the binding holds there. The events are static and shared by all tests, so each test has to
 * end with its handlers unbound for the counts to be right.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/events/Handlers.h"
#include "engine/platform/Log.h"

namespace {

using coretest::Journal;
using coretest::Note;
using coretest::PingEvents;
using coretest::Put;
using coretest::World;
using Lines = std::vector<std::string>;

struct PongEvents {
    static inline engine::Event<int> OnPong;
};

// Two handlers declared once; its own steps raise OnPing to see whether they are bound by then.
class Declared : public engine::Component {
public:
    bool throwOnEnable = false;

    void DeclareHandlers(engine::Handlers& h) override {
        h.On<&Declared::Ping>(PingEvents::OnPing, this).On<&Declared::Pong>(PongEvents::OnPong, this);
    }
    void WhenEnabled() override {
        PingEvents::OnPing.Raise(1);
        // Thrown after the raise, so the ping is already in the journal when the step fails.
        if (throwOnEnable) throw std::runtime_error("enable failed");
    }
    void WhenDisabled() override { PingEvents::OnPing.Raise(0); }
    void Ping(int v) { Note(Name() + ":ping" + std::to_string(v)); }
    void Pong(int v) { Note(Name() + ":pong" + std::to_string(v)); }
};

// Counts the subscribers on both events, whoever they are. One enabled Declared gives 1 + 1 = 2.
std::size_t Bound() { return PingEvents::OnPing.Count() + PongEvents::OnPong.Count(); }

TEST(DeclaredHandlers, AreBoundExactlyWhileTheComponentLivesAndInBothOfItsSteps) {
    World w([](engine::Scene& s) { Put<Declared>(s, "D"); });
    EXPECT_EQ(Bound(), 2u);
    struct Case {
        const char* change;
        std::function<void(World&)> apply;
        std::size_t bound;
        Lines journal;
    } cases[] =
        {
            {"disabled", [](World& w) { w.Get<Declared>("D").SetEnabled(false); }, 0, {"D:ping0"}},
            {"disabled again", [](World& w) { w.Get<Declared>("D").SetEnabled(false); }, 0, {}},
            {"enabled", [](World& w) { w.Get<Declared>("D").SetEnabled(true); }, 2, {"D:ping1"}},
            {"object off", [](World& w) { w.Object("D").SetActive(false); }, 0, {"D:ping0"}},
            {"object on", [](World& w) { w.Object("D").SetActive(true); }, 2, {"D:ping1"}},
            {"destroyed",
             [](World& w) {
        engine::Destroy(w.Object("D"));
        // The count is read after a whole frame, so the removal need not happen inside Destroy
        // itself.
        w.Frame();
             },
             0,
             {"D:ping0"}},
    };
    // The cases depend on their order, since each starts from the state the last one left.
    // "disabled again" finds the component already off and must note nothing; "destroyed" finds it
    // on, hence its ping0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Journal().clear();
        c.apply(w);
        EXPECT_EQ(Bound(), c.bound);
        EXPECT_EQ(Journal(), c.journal);
    }
}

TEST(DeclaredHandlers, AFailingEnabledStepLeavesThemBoundUntilTheDisabledOne) {
    // Disabled while the scene is being built, so no enabled step runs at load and the journal is
    // still empty when the test enables it.
    World w([](engine::Scene& s) { Put<Declared>(s, "D").SetEnabled(false); });
    engine::LogCapture log;
    auto& d = w.Get<Declared>("D");
    d.throwOnEnable = true;
    d.SetEnabled(true);
    const Lines errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("enable failed"), std::string::npos) << errors[0];
    // Pong is not raised by the component itself, so hearing 7 shows the binding outlived the
    // failed step.
    PongEvents::OnPong.Raise(7);
    d.SetEnabled(false);
    EXPECT_EQ(Bound(), 0u);
    // ping0 comes from the disabled step, which still runs after a failed enabled one and is
    // followed by the unbinding.
    EXPECT_EQ(Journal(), (Lines{"D:ping1", "D:pong7", "D:ping0"}));
}

int g_freePings = 0;
void CountPing(int) { ++g_freePings; }

// A handler without a receiver, as class-level listeners declare it.
class DeclaredFree : public engine::Component {
public:
    // No receiver is passed, yet the binding still follows this component's enabled state.
    void DeclareHandlers(engine::Handlers& h) override { h.On<&CountPing>(PingEvents::OnPing); }
};

TEST(DeclaredHandlers, AFreeFunctionIsBoundAndUnboundTheSameWay) {
    World w([](engine::Scene& s) { Put<DeclaredFree>(s, "F"); });
    // The counter is global, so it starts from zero here. The raise while enabled counts and the
    // one after disabling does not, which leaves 1.
    g_freePings = 0;
    PingEvents::OnPing.Raise(1);
    w.Get<DeclaredFree>("F").SetEnabled(false);
    PingEvents::OnPing.Raise(2);
    EXPECT_EQ(g_freePings, 1);
    EXPECT_EQ(PingEvents::OnPing.Count(), 0u);
}

}  // namespace
