/*
 * Tests how box colliders keep in step with the objects that own them. A box's shape follows from
 * its own fields and the transforms above it, and a change must reach the physics world by the
 * next step, or at once through Refresh(). The tests load small JSON scenes, change them, step,
 * and measure with raycasts, because a ray meets the shape the world holds while GetBounds() reads
 * the transform. Others cover objects leaving the world and scene files setting fields and global
 * physics settings.
 */
#include "PhysicsTestScene.h"
#include "engine/platform/Log.h"

using namespace engine;
using namespace physics_test;

class ColliderTest : public PhysicsScene {};

// A platform whose width scale is multiplied has a collider of the new width at once through
// Refresh(), and by itself before the next step.
TEST_F(ColliderTest, BoxFollowsItsTransformsWorldScale) {
    Load(R"([{"name": "platform", "position": [0, 0], "scale": [2, 1], "components": [
                {"type": "Rigidbody2D", "Type": "Kinematic"}, {"type": "BoxCollider2D", "Size": [1, 0.5]}],
             "children": [{"name": "area", "position": [0, 1], "components": [
                {"type": "BoxCollider2D", "Size": [1, 1], "IsTrigger": true}]}]}])");
    BoxCollider2D& box = Box("platform");
    // The ray comes from x = 10 towards the left, so it meets the right face first. The 99 on a
    // miss fails the comparison instead of passing for an edge.
    auto rightEdge = [] {
        const RaycastHit2D hit = Physics2D::Raycast({10, 0}, {-1, 0}, 20);
        return hit ? hit.point.x : 99.0f;
    };
    EXPECT_FLOAT_EQ(box.GetBounds().size.x, 2.0f);
    EXPECT_FLOAT_EQ(box.GetBounds().size.y, 0.5f);
    EXPECT_NEAR(rightEdge(), 1.0f, 1e-5f);

    Transform& t = Obj("platform").GetTransform();
    t.SetLocalScale({t.LocalScale().x * 1.5f, 1, 1});
    EXPECT_FLOAT_EQ(box.GetBounds().size.x, 3.0f) << "bounds read the transform";
    box.Refresh();
    EXPECT_NEAR(rightEdge(), 1.5f, 1e-5f) << "at once through Refresh()";

    // The scale went from 2 to 3 above and is now 6, so half the width is 3. Refresh() is not
    // called this time; the step has to pick the change up.
    t.SetLocalScale({t.LocalScale().x * 2.0f, 1, 1});
    Steps(1);
    EXPECT_NEAR(rightEdge(), 3.0f, 1e-5f) << "by itself at the next step";
    // The child area follows its parent's scale and place.
    Physics2D::SetQueriesHitTriggers(true);
    // At y = 1 the ray passes above the platform, whose top is at 0.25, so it can meet only the
    // area. That one is a trigger, hence the query setting.
    const RaycastHit2D hit = Physics2D::Raycast({10, 1}, {-1, 0}, 20);
    ASSERT_EQ(hit.collider, &Box("platform/area"));
    EXPECT_NEAR(hit.point.x, 3.0f, 1e-5f);
    EXPECT_EQ(Box("platform/area").AttachedBody(), &Body("platform"));
    EXPECT_FLOAT_EQ(Box("platform/area").GetBounds().center.y, 1.0f);
}

TEST_F(ColliderTest, BoundsOfOffsetRotatedAndMirroredBoxes) {
    Load(R"([{"name": "a", "position": [1, 2], "scale": [-2, 3], "components": [
                {"type": "BoxCollider2D", "Size": [1, 0.5], "Offset": [0.5, 0]}]},
             {"name": "b", "position": [5, 0], "rotation": 90, "components": [
                {"type": "BoxCollider2D", "Size": [2, 1]}]}])");
    // Width is 1 * |-2| = 2 and height 0.5 * 3 = 1.5, so a negative scale must not give a negative
    // size. The centre is at 1 + 0.5 * -2 = 0.
    const Bounds2D a = Box("a").GetBounds();
    EXPECT_FLOAT_EQ(a.size.x, 2.0f);
    EXPECT_FLOAT_EQ(a.size.y, 1.5f);
    EXPECT_FLOAT_EQ(a.center.x, 0.0f) << "the offset is mirrored with the object";
    // A quarter turn swaps the sides: the 2 by 1 box becomes 1 wide and 2 high, with its top at y
    // = 1.
    const Bounds2D b = Box("b").GetBounds();
    EXPECT_NEAR(b.size.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.size.y, 2.0f, 1e-5f);
    EXPECT_NEAR(Physics2D::Raycast({5, 5}, {0, -1}, 10).point.y, 1.0f, 1e-5f) << "the shape turns with it";
}

// A box scaled to nothing keeps a tiny valid shape (Box2D's checks would abort on an empty one).
TEST_F(ColliderTest, ZeroScaleDoesNotBreakTheWorld) {
    Load("[" + BodyBox("frog", 0, 0, 0.5f, 0.5f, "Dynamic") + ", " + BodyBox("ground", 0, -1, 4, 0.5f, "") + "]");
    Obj("frog").GetTransform().SetLocalScale({0, 0, 1});
    Box("frog").Refresh();
    // Half a second of free fall would be about 1.2 units, past -1, so the height check below
    // fails if the tiny shape no longer meets the ground, whose top is at -0.75.
    Steps(30);
    EXPECT_FLOAT_EQ(Box("frog").GetBounds().size.x, 0.0f);
    EXPECT_GT(Body("frog").Position().y, -1.0f) << "still stands on the ground";
}

// Deferred destruction, deactivation and unloading take the bodies and fixtures out of Box2D,
// which then holds no pointer to what is gone.
TEST_F(ColliderTest, GoneObjectsLeaveTheWorld) {
    Load("[" + BodyBox("ground", 0, 0, 4, 0.5f, "") + ", " + BodyBox("frog", 0, 0.6f, 0.5f, 0.5f, "Dynamic") + ", " +
         BodyBox("platform", 0, 3, 2, 0.5f, "Kinematic") + "]");
    Steps(30);
    ASSERT_EQ(Box("ground").GetContacts().size(), 1u);
    // A ray straight down at x = 0 crosses all three boxes, and ~0u lets it hit every layer.
    auto count = [] { return Physics2D::RaycastAll({0, 10}, {0, -1}, 20, ~0u).size(); };
    EXPECT_EQ(count(), 3u);

    Destroy(Obj("frog"));  // outside a frame: at once
    EXPECT_EQ(count(), 2u);
    EXPECT_TRUE(Box("ground").GetContacts().empty());

    Obj("platform").SetActive(false);
    EXPECT_EQ(count(), 1u);
    Steps(2);
    // Moved while it is out of the world. Once active again its top must be at 2 + 0.25 = 2.25,
    // not at the 3.25 it had before.
    Obj("platform").GetTransform().SetPosition({0, 2});
    Obj("platform").SetActive(true);
    EXPECT_EQ(count(), 2u);
    EXPECT_NEAR(Physics2D::Raycast({0, 10}, {0, -1}, 20).point.y, 2.25f, 1e-5f) << "back where it was put meanwhile";

    // Destroys its own object from inside a step, where removal is deferred. When Steps(1)
    // returns, the object and its fixture must both be gone.
    struct DestroyOnFixedStep : Component {
        void EveryFixedStep() override { Destroy(Owner()); }
    };
    Obj("platform").AddComponent<DestroyOnFixedStep>();
    Steps(1);
    EXPECT_EQ(ActiveScene().Find("platform"), nullptr);
    EXPECT_EQ(count(), 1u);
    Steps(1);

    // A body whose colliders stay: they become static where they are.
    Load("[" + BodyBox("frog", 0, 0, 0.5f, 0.5f, "Kinematic") + "]");
    // Only the component is destroyed, not its object, so the box has to stay in the world without
    // a body.
    Destroy(Body("frog"));
    EXPECT_EQ(Box("frog").AttachedBody(), nullptr);
    EXPECT_EQ(count(), 1u);
    // The reloaded scene brings one frog; a count of 2 would mean that the old box is still there.
    engine_.LoadSceneNow("t");  // the old scene goes, with its world
    Steps(1);
    EXPECT_EQ(count(), 1u);
}

TEST_F(ColliderTest, CollidersJoinABodyAddedLater) {
    // The empty type gives the box no Rigidbody2D, so it hangs at y = 2 until one is added. Then
    // it falls and rests at 0.25 + 0.25 = 0.5, half the ground's height plus half its own.
    Load("[" + BodyBox("box", 0, 2, 0.5f, 0.5f, "") + ", " + BodyBox("ground", 0, 0, 4, 0.5f, "") + "]");
    Steps(10);
    EXPECT_EQ(Obj("box").GetTransform().Position().y, 2.0f);
    Obj("box").AddComponent<Rigidbody2D>();
    EXPECT_EQ(Box("box").AttachedBody(), &Body("box"));
    Steps(60);
    EXPECT_NEAR(Obj("box").GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_EQ(Log("box").Count("contact", "ground"), 1);
}

TEST_F(ColliderTest, SceneFileFieldsReachTheBodyAndTheBox) {
    Load(R"([{"name": "b", "position": [1, 2], "rotation": 30, "components": [
               {"type": "Rigidbody2D", "Type": "Kinematic", "GravityScale": 2.5, "Mass": 3, "FreezeRotation": true},
               {"type": "BoxCollider2D", "Size": [2, 3], "Offset": [0.5, 0.25], "IsTrigger": true,
                "Friction": 0.7, "Bounce": 0.2}]}])");
    Rigidbody2D& b = Body("b");
    EXPECT_EQ(b.GetBodyType(), BodyType::Kinematic);
    EXPECT_FLOAT_EQ(b.GetGravityScale(), 2.5f);
    EXPECT_FLOAT_EQ(b.GetMass(), 3.0f);
    EXPECT_FLOAT_EQ(b.Position().x, 1.0f);
    EXPECT_FLOAT_EQ(b.Rotation(), 30.0f);
    BoxCollider2D& c = Box("b");
    EXPECT_EQ(c.Size.y, 3.0f);
    EXPECT_EQ(c.Offset.x, 0.5f);
    EXPECT_TRUE(c.IsTrigger);
    EXPECT_EQ(c.Friction, 0.7f);
    EXPECT_EQ(c.Bounce, 0.2f);
    // Box2D gives a body that is not dynamic no mass, so the mass from the file has to be kept
    // outside it and applied on the switch.
    b.SetBodyType(BodyType::Dynamic);
    EXPECT_FLOAT_EQ(b.GetMass(), 3.0f);

    for (const char* bad : {R"("Type": "Floating")", R"("Mass": "heavy")"}) {
        SCOPED_TRACE(bad);
        // Both files are valid JSON, so the wrong value is expected to be found in Build. Parse
        // stands outside EXPECT_THROW, so an error thrown there fails the test.
        auto file = SceneFile::Parse(
            std::string(R"({"scene": "bad", "objects": [{"name": "x", "components": [{"type": "Rigidbody2D", )") + bad +
                "}]}]}",
            "bad.json");
        Scene scratch("bad");
        EXPECT_THROW(file->Build(scratch), SceneFileError);
    }
}

TEST_F(ColliderTest, PhysicsSectionSetsTheProjectSettings) {
    Load("[]", R"(, "layers": {"bg": 8}, "physics": {"gravity": [0, -20], "fixedStep": 0.02,
                   "queriesHitTriggers": true, "ignoreLayerCollisions": [["bg", "*"], [0, 5]]})");
    EXPECT_EQ(Physics2D::Gravity().y, -20.0f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_TRUE(Physics2D::QueriesHitTriggers());
    for (int l = 0; l < Layers::Count; ++l) EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, l));
    // The file gives this pair as [0, 5]; it must hold the other way round too, while layer 0
    // still collides with itself.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(5, 0));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 0));
    Physics2D::ResetSettings();
    EXPECT_EQ(Physics2D::Gravity().y, -9.81f);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 0));

    // In turn: a number where a vector belongs, a step of zero length, a layer name that was not
    // declared, a pair with one member, and an unknown key.
    for (const char* bad :
         {R"({"gravity": 3})", R"({"fixedStep": 0})", R"({"ignoreLayerCollisions": [["nowhere", 0]]})",
          R"({"ignoreLayerCollisions": [[0]]})", R"({"sleep": false})"}) {
        SCOPED_TRACE(bad);
        auto file = SceneFile::Parse(std::string(R"({"scene": "bad", "physics": )") + bad + "}", "bad.json");
        Scene scratch("bad");
        EXPECT_THROW(file->Build(scratch), SceneFileError);
    }
}

// The world rebuilds a shape only for what changed since it was built; each of these changes must
// still reach the fixture by the next step (the right edge of the area, seen by a ray from the right).
TEST_F(ColliderTest, EveryChangeToABoxReachesTheNextStep) {
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so a change can work on
        // nothing but the two objects passed in.
        void (*change)(SceneObject& platform, SceneObject& area);
        float edge;  // expected right edge of the area after the step
    } cases[] =
        {
            {"nothing", [](SceneObject&, SceneObject&) {}, 1.0f},
            {"the size",
             [](SceneObject&, SceneObject& a) {
        // Written straight to the public field without Refresh(), so the step itself has to
        // notice. Half of the new width 4 puts the edge at 2.
        a.GetComponent<BoxCollider2D>()->Size = {4, 1};
             },
             2.0f},
            {"the offset",
             [](SceneObject&, SceneObject& a) {
        a.GetComponent<BoxCollider2D>()->Offset = {1, 0};
             },
             2.0f},
      {"its place in the parent",
       [](SceneObject&, SceneObject& a) {
        a.GetTransform().SetLocalPosition({0.5f, 1, 0});
       },
       1.5f},
        {"its own scale",
         [](SceneObject&, SceneObject& a) {
        a.GetTransform().SetLocalScale({3, 1, 1});
         },
         3.0f},
        {"the parent's scale",
         [](SceneObject& p, SceneObject&) {
        p.GetTransform().SetLocalScale({2, 1, 1});
         },
         2.0f},
        {"a scale set and set back",
         [](SceneObject&, SceneObject& a) {
        a.GetTransform().SetLocalScale({5, 1, 1});
        // The net change is none. A shape left at the first value would have its edge at 5 instead
        // of 1.
        a.GetTransform().SetLocalScale({1, 1, 1});
         },
         1.0f},
        {"the parent moved (the shape goes with it)",
         [](SceneObject& p, SceneObject&) {
        // The area belongs to the platform's body, so its place relative to that body stays the
        // same; the edge moves to 1 + 1 = 2.
        p.GetTransform().SetLocalPosition({1, 0, 0});
         },
         2.0f},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(R"([{"name": "platform", "components": [
                    {"type": "Rigidbody2D", "Type": "Kinematic"}, {"type": "BoxCollider2D", "Size": [1, 0.5]}],
                 "children": [{"name": "area", "position": [0, 1], "components": [
                    {"type": "BoxCollider2D", "Size": [2, 1], "IsTrigger": true}]}]}])");
        Physics2D::SetQueriesHitTriggers(true);
        // Lets the world build the shapes first. Otherwise the change would be part of the first
        // build, and no later update would be tested.
        Steps(2);
        c.change(Obj("platform"), Obj("platform/area"));
        Steps(1);
        const RaycastHit2D hit = Physics2D::Raycast({10, 1}, {-1, 0}, 20);
        ASSERT_EQ(hit.collider, &Box("platform/area"));
        EXPECT_NEAR(hit.point.x, c.edge, 1e-4f);
        Steps(3);  // and stays so
        EXPECT_NEAR(Physics2D::Raycast({10, 1}, {-1, 0}, 20).point.x, c.edge, 1e-4f);
    }
}

// The same deeper down, as in the game's scene: a body under a container, the area two levels
// below the body.
TEST_F(ColliderTest, ChangesAboveAndBetweenReachANestedBox) {
    struct Nest {
        Transform& stack;  // the container of the body
        Transform& holder;
        Transform& other;
        Transform& area;
    };
    struct Case {
        const char* what;
        void (*change)(const Nest& n);
        float edge;  // expected right edge of the area after the step
    } cases[] =
        {
            {"nothing", [](const Nest&) {}, 1.0f},
            {"the place of a transform between it and its body",
             [](const Nest& n) {
        n.holder.SetLocalPosition({0.5f, 1, 0});
             },
             1.5f},
            {"the scale of a transform between",
             [](const Nest& n) {
        // The holder's scale passes down to the area: half the width of 2, times 3, gives 3.
        n.holder.SetLocalScale({3, 1, 1});
             },
             3.0f},
      {"the scale of the container above the body",
       [](const Nest& n) {
        n.stack.SetLocalScale({2, 1, 1});
       },
       2.0f},
        {"the container moved (all goes with it)",
         [](const Nest& n) {
        n.stack.SetLocalPosition({1, 0, 0});
         },
         2.0f},
        {"the area moved to another holder", [](const Nest& n) { n.area.SetParent(&n.other, false); }, 2.0f},
        };
    // In the last case, false keeps the area's local place, here zero, so it lands on the new
    // holder at x = 1 with its edge at 1 + 1 = 2. Keeping its world place would leave the edge at
    // 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(R"([{"name": "stack", "children": [{"name": "platform", "components": [
                    {"type": "Rigidbody2D", "Type": "Kinematic"}, {"type": "BoxCollider2D", "Size": [1, 0.5]}],
                 "children": [{"name": "other", "position": [1, 1]},
                              {"name": "holder", "position": [0, 1], "children": [{"name": "area", "components": [
                                 {"type": "BoxCollider2D", "Size": [2, 1], "IsTrigger": true}]}]}]}]}])");
        Physics2D::SetQueriesHitTriggers(true);
        // Taken before the change, because after the move to another holder this path no longer
        // leads to the area.
        BoxCollider2D* area = &Box("stack/platform/holder/area");
        Steps(2);
        c.change({Obj("stack").GetTransform(), Obj("stack/platform/holder").GetTransform(),
                  Obj("stack/platform/other").GetTransform(), area->GetTransform()});
        Steps(1);
        const RaycastHit2D hit = Physics2D::Raycast({10, 1}, {-1, 0}, 20);
        ASSERT_EQ(hit.collider, area);
        EXPECT_NEAR(hit.point.x, c.edge, 1e-4f);
        Steps(3);  // and stays so
        EXPECT_NEAR(Physics2D::Raycast({10, 1}, {-1, 0}, 20).point.x, c.edge, 1e-4f);
    }
}
