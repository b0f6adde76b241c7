#include "engine/core/TheOne.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"

namespace coretest {
namespace {

// A kind the game has one of: a later copy goes at creation.
class Only : public engine::Component {
public:
    static constexpr engine::TheOne<Only> Instance{};
    static inline int spares = 0;
    void AtCreation() override {
        if (!Instance.Claim(*this)) ++spares;
    }
};

TEST(TheOne, TheFirstCopyKeepsThePlaceALaterOneGoesAndTheNextTakesItOnceTheFirstIsGone) {
    // The counter is static and outlives each world, so it starts from zero here.
    Only::spares = 0;
    World w([](engine::Scene& s) {
        Put<Only>(s, "First");
        Put<Only>(s, "Second");
    });
    EXPECT_EQ(Only::Instance.Get(), &w.Get<Only>("First"));
    EXPECT_EQ(Only::spares, 1);
    EXPECT_EQ(w.Scene().Find("Second"), nullptr) << "the spare copy's object went after the load";

    engine::Destroy(w.Object("First"));
    w.Frame();
    EXPECT_FALSE(Only::Instance);
    // An empty holder throws on access through the arrow instead of giving a null pointer.
    EXPECT_THROW(Only::Instance->AtCreation(), engine::NullReferenceError);
    Only& third = w.Scene().CreateObject("Third").AddComponent<Only>();
    EXPECT_EQ(&*Only::Instance, &third);
    EXPECT_EQ(Only::spares, 1);
}

// A second copy, arriving at load or in the middle of a frame, takes no step after its creation:
// neither it nor what shares its object is enabled, hears an event, runs a frame or starts.
TEST(TheOne, ASecondCopyAndItsObjectDoNotActBeforeTheyGo) {
    for (const bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame ? "made in a frame" : "made at load");
        // At load the scene runs the steps once it is built; in a frame each part starts as it comes.
        auto second = [inFrame](engine::Scene& s) {
            auto& o = s.CreateObject("Second");
            if (inFrame) {
                o.AddComponent<Only>();
                o.AddComponent<Probe>();
                o.AddComponent<PingListener>();
            } else {
                o.Attach(std::make_unique<Only>(), false);
                o.Attach(std::make_unique<Probe>(), false);
                o.Attach(std::make_unique<PingListener>(), false);
            }
        };
        World w([&](engine::Scene& s) {
            Put<Only>(s, "First");
            Put<Probe>(s, "Driver");
            if (!inFrame) second(s);
        });
        bool made = false;
        w.Get<Probe>("Driver").OnFrame = [&](Probe&) {
            if (made) return;
            made = true;
            if (inFrame) second(w.Scene());
            PingEvents::OnPing.Raise(1);
        };
        w.Frame();
        w.Frame();
        EXPECT_EQ(JournalOf({"Second"}), (std::vector<std::string>{"Second.create", "Second.destroy"}));
        EXPECT_EQ(w.Scene().Find("Second"), nullptr);
        EXPECT_EQ(Only::Instance.Get(), &w.Get<Only>("First"));
    }
}

TEST(TheOne, ThePlaceGoesWithItsSceneAndAKeptOneKeepsItInTheNext) {
    for (const bool keep : {false, true}) {
        World w([](engine::Scene& s) { Put<Only>(s, "Held"); });
        // After the load this pointer is compared only in the kept case; otherwise its object went
        // with the old scene.
        Only* first = &w.Get<Only>("Held");
        if (keep) engine::KeepAcrossLoads(first->Owner());
        w.engine.LoadSceneNow("t");
        engine::SceneObject* fresh = w.Scene().Find("Held");
        if (keep) {
            EXPECT_EQ(Only::Instance.Get(), first) << "the kept one keeps the place";
            EXPECT_EQ(fresh, nullptr) << "the new scene's copy went";
        } else {
            ASSERT_NE(fresh, nullptr);
            EXPECT_EQ(Only::Instance.Get(), fresh->GetComponent<Only>()) << "the place went with the old scene";
        }
    }
}

}  // namespace
}  // namespace coretest
