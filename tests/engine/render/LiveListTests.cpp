/*
 * Checks what an object kept by KeepAcrossLoads takes into the next scene: its entry in a draw
 * list and its claim to be the main camera. The fixture's Load builds scene t and the renderer;
 * LoadOther then replaces t with u under that same renderer. Objects must be marked as kept
 * between the two calls.
 */
#include "engine/render/LiveList.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace frogtest {
namespace {

// The draw lists belong to the scenes: an object kept across loads takes its place along.
class LiveListTest : public RenderTest {
protected:
    // Registers u anew on each call, so its contents can differ; the lambda's copy of the pointer
    // keeps the parsed file alive for Build.
    void LoadOther(const std::string& objects) {
        auto other = engine::SceneFile::Parse(R"({"scene":"u","objects":[)" + objects + "]}", "other.json");
        engine.RegisterScene("u", [other](engine::Scene& s) { other->Build(s); });
        engine.LoadSceneNow("u");
    }
    // A scene that has no list yet counts as empty.
    static std::size_t Listed(engine::Scene& scene) {
        auto* list = scene.FindModule<engine::LiveList<engine::SpriteRenderer>>();
        return list ? list->All().size() : 0;
    }
};

TEST_F(LiveListTest, AKeptDrawableIsDrawnInTheNextSceneAndLeavesWhenSwitchedOff) {
    Load(std::string(BlueCamera) + "," + Square("Box", 0, 0, 4, "[1,0,0,1]"));
    engine::SceneObject& box = Find("Box");
    engine::KeepAcrossLoads(box);
    LoadOther(BlueCamera);
    EXPECT_EQ(Listed(engine.ActiveScene()), 0u);
    EXPECT_EQ(Listed(engine.PersistentScene()), 1u);
    EXPECT_TRUE(Near(Pixel(54, 96), Red)) << "the kept box is drawn over the new scene";

    box.SetActive(false);
    EXPECT_EQ(Listed(engine.PersistentScene()), 0u);
    EXPECT_TRUE(Near(Pixel(54, 96), Blue));
    box.SetActive(true);
    EXPECT_TRUE(Near(Pixel(54, 96), Red));

    LoadOther(BlueCamera);
    EXPECT_TRUE(Near(Pixel(54, 96), Red)) << "and in every scene after it";
}

TEST_F(LiveListTest, TheMainCameraIsTheLowestDepthOfBothScenesTheFirstMadeAmongEquals) {
    struct Case {
        int keptDepth, newDepth;
        bool keptIsMain;
    } cases[] = {{0, 0, true}, {0, -1, false}, {-1, 0, true}, {1, 0, false}};
    for (const Case& c : cases) {
        const std::string cam = R"({"name":"Cam","components":[{"type":"Camera","Depth":)";
        Load(cam + std::to_string(c.keptDepth) + "}]}");
        engine::Camera* kept = &Get<engine::Camera>("Cam");
        engine::KeepAcrossLoads(kept->Owner());
        LoadOther(cam + std::to_string(c.newDepth) + "}]}");
        // Both cameras are named Cam, but Get searches only the active scene, so this is the new
        // one.
        engine::Camera* fresh = &Get<engine::Camera>("Cam");
        EXPECT_EQ(engine::Camera::Main(), c.keptIsMain ? kept : fresh) << c.keptDepth << " / " << c.newDepth;
        // A kept camera would outlive the next loads too: the one of depth -1 would beat 1 and 0
        // in the last case. The frame lets the destruction take effect.
        engine::Destroy(kept->Owner());
        engine.Frame(1.0 / 60.0);
    }
}

}  // namespace
}  // namespace frogtest
