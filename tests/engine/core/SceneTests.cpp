/*
 * Checks how a scene looks objects up by slash-separated path and how a pending destruction
 * spreads through the object tree. The tests start from one small tree, which Build puts into a
 * fresh World each time, so a change made by one test does not reach another. The path cases only
 * read the tree; the later tests alter it, by keeping an object across loads or destroying it, and
 * then look the same paths up again.
 */
#include <gtest/gtest.h>

#include <string>

#include "CoreFixture.h"
#include "engine/core/Engine.h"

namespace {

using coretest::World;

// Canvas holds Panel, which holds Button, and the inactive Hidden, which holds Inner; Other is a
// second root.
void Build(engine::Scene& s) {
    auto& canvas = s.CreateObject("Canvas");
    auto& panel = s.CreateObject("Panel", &canvas);
    s.CreateObject("Button", &panel);
    auto& hidden = s.CreateObject("Hidden", &canvas);
    hidden.SetActive(false);
    s.CreateObject("Inner", &hidden);
    s.CreateObject("Other");
}

struct FindCase {
    const char* path;
    const char* found;  // path of the object found, or null
};

class SceneFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(SceneFind, ByPathFromTheRoot) {
    World w(Build);
    engine::SceneObject* o = w.Scene().Find(GetParam().path);
    if (!GetParam().found) {
        // The streamed text is evaluated only when the check fails, so a null o is not
        // dereferenced here.
        EXPECT_EQ(o, nullptr) << o->Path();
    } else {
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Path(), GetParam().found);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFind,
    ::testing::Values(FindCase{"Canvas", "Canvas"}, FindCase{"Canvas/Panel/Button", "Canvas/Panel/Button"},
                      FindCase{"Canvas/Hidden", "Canvas/Hidden"},  // inactive ones too
                      FindCase{"Canvas/Hidden/Inner", "Canvas/Hidden/Inner"}, FindCase{"Other", "Other"},
                      FindCase{"Panel", nullptr}, FindCase{"Canvas/Button", nullptr},
                      FindCase{"Canvas/Panel/Button/X", nullptr}, FindCase{"", nullptr}, FindCase{"/Canvas", nullptr},
                      FindCase{"Canvas//Panel", nullptr}, FindCase{"Nothing/Panel", nullptr}));

TEST(SceneFind, EveryObjectIsFoundByItsPathAndKeptOnesLeaveTheScene) {
    World w(Build);
    for (const auto& o : w.Scene().Objects()) EXPECT_EQ(w.Scene().Find(o->Path()), o.get()) << o->Path();
    // Canvas takes its subtree along to the persistent scene, so Panel's path stops resolving in
    // one scene and resolves in the other.
    engine::KeepAcrossLoads(w.Object("Canvas"));
    EXPECT_EQ(w.Scene().Find("Canvas/Panel"), nullptr);
    EXPECT_NE(w.engine.PersistentScene().Find("Canvas/Panel"), nullptr);
    EXPECT_NE(w.Scene().Find("Other"), nullptr);
}

// Destroying an object marks everything below it as going, nothing above or beside it.
TEST(SceneObjectDestroy, PendingReachesDownTheTreeOnly) {
    World w([](engine::Scene& s) {
        Build(s);
        coretest::Put<coretest::Probe>(s, "Driver");
    });
    bool checked = false;
    // Inside a frame, so that the destruction waits for its end.
    w.Get<coretest::Probe>("Driver").OnFrame = [&](coretest::Probe&) {
        // Once the first frame has ended Canvas/Panel is gone, so these lookups must not run a
        // second time.
        if (checked) return;
        checked = true;
        engine::Destroy(w.Object("Canvas/Panel"));
        for (const char* path : {"Canvas/Panel", "Canvas/Panel/Button"})
            EXPECT_TRUE(w.Object(path).DestroyPendingInHierarchy()) << path;
        for (const char* path : {"Canvas", "Canvas/Hidden", "Canvas/Hidden/Inner", "Other", "Driver"})
            EXPECT_FALSE(w.Object(path).DestroyPendingInHierarchy()) << path;
        EXPECT_FALSE(w.Object("Canvas/Panel/Button").IsDestroyPending()) << "only its parent was named";
    };
    w.Frame();
    EXPECT_TRUE(checked);
    EXPECT_EQ(w.Scene().Find("Canvas/Panel"), nullptr);
}

}  // namespace
