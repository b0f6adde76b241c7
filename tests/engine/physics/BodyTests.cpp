#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/math/MathOps.h"

using namespace engine;
using namespace physics_test;

static Registration<ReportLog> g_reportLog("TestReportLog");

namespace {
const std::string NoGravity = R"(, "GravityScale": 0)";
}

class BodyTest : public PhysicsScene {};

// A kinematic frog crossing a loose box: moved there, it shoves the box on its way; put there at
// once, it passes the space between untouched.
TEST_F(BodyTest, MovePositionCollidesOnTheWaySetPositionDoesNot) {
    for (bool move : {true, false}) {
        SCOPED_TRACE(move ? "move-position" : "set at once");
        Load("[" + BodyBox("frog", 0, 0, 0.5f, 0.5f, "Kinematic") + ", " +
             BodyBox("box", 2, 0, 0.5f, 0.5f, "Dynamic", NoGravity) + "]");
        Rigidbody2D& frog = Body("frog");
        if (move) {
            for (int i = 1; i <= 20; ++i) {
                frog.MovePosition({0.2f * static_cast<float>(i), 0.0f});
                Steps(1);
                EXPECT_FLOAT_EQ(frog.Position().x, 0.2f * static_cast<float>(i)) << "lands on each target";
            }
            EXPECT_EQ(Log("frog").Count("contact", "box"), 1);
            EXPECT_GT(Body("box").Position().x, 2.5f) << "the box was pushed ahead";
        } else {
            frog.SetPosition({4.0f, 0.0f});
            EXPECT_EQ(frog.Position().x, 4.0f);
            EXPECT_EQ(Obj("frog").GetTransform().Position().x, 4.0f) << "transform follows at once";
            Steps(20);
            EXPECT_EQ(Log("frog").Count("contact"), 0);
            EXPECT_FLOAT_EQ(Body("box").Position().x, 2.0f);
        }
        EXPECT_FLOAT_EQ(Obj("frog").GetTransform().Position().x, frog.Position().x);
    }
}

TEST_F(BodyTest, GravityScaleTwoDoublesTheFall) {
    Load("[" + BodyBox("one", 0, 0, 0.5f, 0.5f, "Dynamic") + ", " +
         BodyBox("two", 5, 0, 0.5f, 0.5f, "Dynamic", R"(, "GravityScale": 2)") + "]");
    Steps(30);
    const float one = Body("one").Position().y, two = Body("two").Position().y;
    EXPECT_LT(one, -1.0f);
    EXPECT_NEAR(two / one, 2.0f, 1e-4f);
    EXPECT_NEAR(Body("two").Velocity().y / Body("one").Velocity().y, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Obj("two").GetTransform().Position().y, two);
}

TEST_F(BodyTest, ImpulseChangesVelocityByImpulseOverMassAlongItsDirection) {
    Load("[" + BodyBox("b", 0, 0, 0.5f, 0.5f, "Dynamic", R"(, "GravityScale": 0, "Mass": 2)") + "]");
    Rigidbody2D& b = Body("b");
    EXPECT_FLOAT_EQ(b.GetMass(), 2.0f);
    b.AddImpulse({3.0f, 4.0f});
    EXPECT_FLOAT_EQ(b.Velocity().x, 1.5f);
    EXPECT_FLOAT_EQ(b.Velocity().y, 2.0f);
    Steps(6);
    const Vector2 p = b.Position();
    EXPECT_NEAR(p.x / p.y, 0.75f, 1e-5f) << "moves along (3, 4)";
    EXPECT_NEAR(p.Magnitude(), 2.5f * 0.1f, 1e-4f);
}

// The frog's fall ends at rest on a platform; the landing check needs |v| <= 1e-6.
TEST_F(BodyTest, DroppedBoxComesToRestWithinTheThreshold) {
    struct Case {
        const char* platformType;
        float gravityScale;
        float dropHeight;
    } cases[] = {{"", 1.0f, 1.0f}, {"Kinematic", 2.0f, 2.0f}, {"Static", 2.0f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("platform ") + c.platformType + " scale " + std::to_string(c.gravityScale));
        Load("[" + BodyBox("platform", 0, 0, 3, 0.5f, c.platformType) + ", " +
             BodyBox("frog", 0.2f, c.dropHeight, 0.5f, 0.5f, "Dynamic",
                     R"(, "FreezeRotation": true, "GravityScale": )" + std::to_string(c.gravityScale)) +
             "]");
        Rigidbody2D& frog = Body("frog");
        int restStep = -1;
        for (int i = 0; i < 120 && restStep < 0; ++i) {
            Steps(1);
            const double vx = frog.Velocity().x, vy = frog.Velocity().y;
            if (Log("frog").Count("contact") > 0 && std::sqrt(vx * vx + vy * vy) <= 0.000001) restStep = i;
        }
        ASSERT_GE(restStep, 0) << "never came to rest within 2 s";
        for (int i = 0; i < 60; ++i) {
            Steps(1);
            const double vx = frog.Velocity().x, vy = frog.Velocity().y;
            ASSERT_LE(std::sqrt(vx * vx + vy * vy), 0.000001) << "moved again " << i << " steps later";
        }
        EXPECT_NEAR(frog.Position().y, 0.5f, 0.03f) << "on the platform";
        EXPECT_EQ(Log("frog").Count("contact"), 1);
    }
}

TEST_F(BodyTest, BodyTypeSwitchesAtRunTime) {
    Load("[" + BodyBox("b", 0, 0, 0.5f, 0.5f, "Kinematic") + "]");
    Rigidbody2D& b = Body("b");
    EXPECT_TRUE(b.IsKinematic());
    Steps(10);
    EXPECT_EQ(b.Position().y, 0.0f) << "gravity does not move a kinematic body";
    b.SetKinematic(false);
    EXPECT_EQ(b.GetBodyType(), BodyType::Dynamic);
    EXPECT_FLOAT_EQ(b.GetMass(), 1.0f);
    Steps(10);
    EXPECT_LT(b.Position().y, -0.1f);
    b.SetKinematic(true);
    b.SetVelocity({});
    const float y = b.Position().y;
    Steps(10);
    EXPECT_EQ(b.Position().y, y);
}

// Fixed steps first, then the simulation, then the reports of that step; the transforms already
// hold the simulated places when the reports come.
TEST_F(BodyTest, FrameRunsFixedStepsThenPhysicsThenReports) {
    Load("[" + BodyBox("ground", 0, 0, 4, 0.5f, "") + ", " + BodyBox("frog", 0, 0.6f, 0.5f, 0.5f, "Dynamic") + "]");
    struct Watch : Component {
        std::vector<std::string> order;
        std::uint64_t contactStep = 0;
        float yAtContact = 0.0f;
        void EveryFixedStep() override { order.push_back("fixed " + std::to_string(Time::FixedStepCount())); }
        void EveryFrame() override { order.push_back("frame"); }
        void WhenContactBegins(const Contact2D&) override {
            order.push_back("contact " + std::to_string(Time::FixedStepCount()));
            yAtContact = GetTransform().Position().y;
        }
    };
    Watch& w = Obj("frog").AddComponent<Watch>();
    Rigidbody2D& frog = Body("frog");
    // Two fixed steps in one frame.
    for (int i = 0; i < 30 && Log("frog").Count("contact") == 0; ++i) engine_.Frame(2.0 * Time::FixedDeltaTime());
    ASSERT_EQ(Log("frog").Count("contact"), 1);
    auto contact = std::find_if(w.order.begin(), w.order.end(), [](auto& s) { return s.rfind("contact", 0) == 0; });
    const std::string step = contact->substr(8);
    ASSERT_NE(contact, w.order.begin());
    EXPECT_EQ(*(contact - 1), "fixed " + step) << "the report follows its own step's fixed steps";
    ASSERT_NE(contact + 1, w.order.end());
    EXPECT_TRUE(*(contact + 1) == "frame" || *(contact + 1) == "fixed " + std::to_string(std::stoi(step) + 1));
    EXPECT_LT(w.yAtContact, 0.6f) << "the transform holds the simulated place";
    (void)frog;
}

// A body without colliders has no Box2D body while it is kinematic or static, yet moves, rests,
// sleeps and wakes as one that has: side by side with a twin carrying a trigger box, the same
// calls give the same pose, velocity and awake state after every step, bit for bit.
TEST_F(BodyTest, ABodyWithoutCollidersMovesAsABox2DBodyWould) {
    // What the game does to both bodies at step n.
    using Script = void (*)(int n, Rigidbody2D& b);
    const auto common = [](int n, Rigidbody2D& b) {
        if (n < 30) b.MovePosition({0.1f * static_cast<float>(n), 0.05f * static_cast<float>(n * n) / 30.0f});
        if (n == 30) b.MovePosition({6.0f, 1.0f});   // beyond Box2D's speed limit for one step
        if (n == 70) b.SetVelocity({0.5f, -0.25f});  // wakes it; it goes on by itself
        if (n == 90) b.SetVelocity({0.005f, 0.0f});  // creeps, and falls asleep
        if (n == 140) b.SetAngularVelocity(90.0f);
        if (n == 160) {
            b.SetAngularVelocity(0.0f);
            b.SetVelocity({});
            b.SetPosition({1.0f, 2.0f});
            b.SetRotation(10.0f);
        }
        if (n == 165) b.SetBodyType(BodyType::Static);
        if (n == 166) b.MovePosition({3.0f, 3.0f});  // a static body is not moved
        if (n == 170) b.SetBodyType(BodyType::Kinematic);
        if (n == 172) b.GetTransform().SetPosition({-1.0f, 0.5f, 0.0f});  // the game moves the object
        if (n == 175) b.AddImpulse({1.0f, 1.0f});                         // no kinematic body takes one
        if (n == 180) b.SetVelocity({0.3f, 0.4f});
        if (n == 185) b.SetVelocity({200.0f, 0.0f});  // held to Box2D's speed limit
        if (n == 187) b.SetVelocity({});
        // Moving again when it gets its Box2D body: a body at rest would start its count to sleep
        // over there (Box2D has no way to set it), and fall asleep up to half a second later.
        if (n == 195) b.SetVelocity({0.2f, 0.1f});
        if (n == 240) b.SetVelocity({});
    };
    struct Case {
        const char* what;
        Script last;  // from step 200 on; the body without colliders gets a Box2D body there
    } cases[] =
        {
            {"and then turns dynamic",
             [](int n, Rigidbody2D& b) {
        if (n == 200) b.SetBodyType(BodyType::Dynamic);
        if (n == 230) b.AddImpulse({0.5f, 2.0f});
             }},
            {"and then gets a collider",
             [](int n, Rigidbody2D& b) {
        if (n == 200 && !b.GetComponent<BoxCollider2D>()) b.Owner().AddComponent<BoxCollider2D>().IsTrigger = true;
             }},
      };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(R"([{"name": "light", "components": [{"type": "Rigidbody2D", "Type": "Kinematic"}]},
                 {"name": "twin", "components": [{"type": "Rigidbody2D", "Type": "Kinematic"},
                     {"type": "BoxCollider2D", "IsTrigger": true}, {"type": "TestReportLog"}]}])");
        Rigidbody2D& light = Body("light");
        Rigidbody2D& twin = Body("twin");
        ASSERT_EQ(light.Body(), nullptr);
        ASSERT_NE(twin.Body(), nullptr);
        for (int n = 0; n < 260; ++n) {
            for (Rigidbody2D* b : {&light, &twin}) {
                common(n, *b);
                c.last(n, *b);
            }
            Steps(1);
            SCOPED_TRACE(n);
            EXPECT_EQ(light.Body() == nullptr, n < 200);
            ASSERT_EQ(light.Position().x, twin.Position().x);
            ASSERT_EQ(light.Position().y, twin.Position().y);
            ASSERT_EQ(light.Rotation(), twin.Rotation());
            ASSERT_EQ(light.Velocity().x, twin.Velocity().x);
            ASSERT_EQ(light.Velocity().y, twin.Velocity().y);
            ASSERT_EQ(light.AngularVelocity(), twin.AngularVelocity());
            ASSERT_EQ(light.IsAwake(), twin.IsAwake());
            ASSERT_EQ(light.GetBodyType(), twin.GetBodyType());
            ASSERT_EQ(Obj("light").GetTransform().Position().x, Obj("twin").GetTransform().Position().x);
        }
    }
}

// The world looks at a body's place only when its transform (or one above) changed since the last
// sync: every way of moving one between steps must still reach the body, and nothing else moves.
TEST_F(BodyTest, ATransformMovedBetweenStepsReachesItsBody) {
    struct Case {
        const char* what;
        void (*change)(SceneObject& root, SceneObject& stack);
        Vector2 root, child, wall;  // expected places after the step
        float rootTurn;             // expected rotation of the root body, degrees
    } cases[] =
        {
            {"nothing", [](SceneObject&, SceneObject&) {}, {0, 0}, {4, 0}, {4, 3}, 0},
            {"its local place",
             [](SceneObject& r, SceneObject&) {
        r.GetTransform().SetLocalPosition({2, 0, 0});
             },
             {2, 0},
             {4, 0},
             {4, 3},
             0},
            {"its world place",
             [](SceneObject& r, SceneObject&) {
        r.GetTransform().SetPosition({-2, 1, 0});
             },
             {-2, 1},
             {4, 0},
             {4, 3},
             0},
      {"its rotation",
       [](SceneObject& r, SceneObject&) { r.GetTransform().SetLocalRotation(90); },
       {0, 0},
       {4, 0},
       {4, 3},
       90},
      {"moved and put back",
       [](SceneObject& r, SceneObject&) {
        r.GetTransform().SetLocalPosition({5, 5, 0});
        r.GetTransform().SetLocalPosition({0, 0, 0});
       },
       {0, 0},
       {4, 0},
       {4, 3},
       0},
        {"the container above a body and a static box",
         [](SceneObject&, SceneObject& s) {
        s.GetTransform().SetLocalPosition({6, 1, 0});
         },
         {0, 0},
         {6, 1},
         {6, 4},
         0},
        {"the container turned",
         [](SceneObject&, SceneObject& s) { s.GetTransform().SetLocalRotation(90); },
         {0, 0},
         {4, 0},
         {1, 0},
         0},
        {"moved while switched off",
         [](SceneObject& r, SceneObject&) {
        r.SetActive(false);
        r.GetTransform().SetLocalPosition({3, -1, 0});
        r.SetActive(true);
         },
         {3, -1},
         {4, 0},
         {4, 3},
         0},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load("[" + BodyBox("root", 0, 0, 1, 1, "Kinematic") +
             R"(, {"name": "stack", "position": [4, 0], "children": [)" + BodyBox("child", 0, 0, 1, 1, "Kinematic") +
             "," + BodyBox("wall", 0, 3, 1, 1, "") + "]}]");
        // The root was moved by the physics in the step before the game moves it.
        Body("root").MovePosition({0.0f, 0.0f});
        Steps(2);
        c.change(Obj("root"), Obj("stack"));
        Steps(1);
        EXPECT_NEAR(Body("root").Position().x, c.root.x, 1e-5f);
        EXPECT_NEAR(Body("root").Position().y, c.root.y, 1e-5f);
        EXPECT_NEAR(Body("root").Rotation(), c.rootTurn, 1e-3f);
        EXPECT_NEAR(Body("stack/child").Position().x, c.child.x, 1e-5f);
        EXPECT_NEAR(Body("stack/child").Position().y, c.child.y, 1e-5f);
        // The static box has no body of its own to ask: a ray finds its fixture.
        const RaycastHit2D hit = Physics2D::Raycast({c.wall.x, c.wall.y + 10}, {0, -1}, 20);
        ASSERT_EQ(hit.collider, &Box("stack/wall"));
        EXPECT_NEAR(hit.point.x, c.wall.x, 1e-4f);
        EXPECT_NEAR(hit.point.y, c.wall.y + 0.5f, 1e-4f);
    }
}
