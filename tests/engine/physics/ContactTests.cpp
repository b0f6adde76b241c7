#include "PhysicsTestScene.h"
#include "engine/platform/Log.h"

using namespace engine;
using namespace physics_test;

class ContactTest : public PhysicsScene {};

namespace {
const std::string Trigger = R"(, "IsTrigger": true)";
const std::string NoGravity = R"(, "GravityScale": 0)";
}  // namespace

TEST_F(ContactTest, ContactBeginsOncePerTouchForBothObjects) {
    Load("[" + BodyBox("ground", 0, 0, 4, 0.5f, "Kinematic") + ", " + BodyBox("frog", 0, 1, 0.5f, 0.5f, "Dynamic") +
         "]");
    Steps(90);
    ASSERT_EQ(Log("frog").Count("contact"), 1) << "resting on it is one touch";
    ASSERT_EQ(Log("ground").Count("contact"), 1);
    const auto& mine = std::find_if(Log("frog").entries.begin(), Log("frog").entries.end(), [](auto& e) {
                           return e.kind == "contact";
                       })->contact;
    const auto& theirs = std::find_if(Log("ground").entries.begin(), Log("ground").entries.end(), [](auto& e) {
                             return e.kind == "contact";
                         })->contact;
    EXPECT_EQ(mine.collider, &Box("frog"));
    EXPECT_EQ(mine.otherCollider, &Box("ground"));
    EXPECT_NEAR(mine.normal.y, -1.0f, 1e-5f) << "from the frog toward the ground";
    EXPECT_EQ(theirs.collider, &Box("ground"));
    EXPECT_NEAR(theirs.normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(mine.point.y, 0.25f, 0.03f);
    // Lifted off and dropped again: a second touch.
    Body("frog").SetPosition({0, 1});
    Steps(90);
    EXPECT_EQ(Log("frog").Count("contact"), 2);
    EXPECT_EQ(Log("ground").Count("contact"), 2);
}

TEST_F(ContactTest, CurrentContactsListTheTouchingCollidersOldestFirst) {
    Load("[" + BodyBox("left", -1, 0, 1.5f, 0.5f, "") + ", " + BodyBox("right", 1, 0.0f, 1.5f, 0.5f, "Kinematic") +
         ", " + BodyBox("frog", 0.9f, 1, 0.5f, 0.5f, "Dynamic", R"(, "FreezeRotation": true)") + ", " +
         BodyBox("area", 0, 0.5f, 4, 2, "", "", Trigger) + "]");
    Steps(60);
    EXPECT_EQ(Box("frog").GetContacts(), (std::vector<Collider2D*>{&Box("right")})) << "trigger areas are no contacts";
    // Slid over so that it rests on both: the one touched first stays first.
    Body("frog").SetVelocity({-3, 0});
    Steps(20);
    Body("frog").SetVelocity({});
    Body("frog").SetPosition({0.0f, Body("frog").Position().y});
    Steps(30);
    EXPECT_EQ(Box("frog").GetContacts(), (std::vector<Collider2D*>{&Box("right"), &Box("left")}));
    EXPECT_EQ(Box("left").GetContacts(), (std::vector<Collider2D*>{&Box("frog")}));
    Body("frog").SetPosition({0, 5});
    Steps(2);
    EXPECT_TRUE(Box("frog").GetContacts().empty());
    EXPECT_TRUE(Box("right").GetContacts().empty());
}

// Box2D alone reports trigger areas only against dynamic bodies; the gliding frog is kinematic.
TEST_F(ContactTest, TriggerEnteredOnceThenStaysEveryStep) {
    struct Case {
        const char* frogType;
        const char* areaType;
    } cases[] = {{"Dynamic", ""},
                 {"Kinematic", ""},
                 {"Kinematic", "Kinematic"},
                 {"Kinematic", "Static"},
                 {"Dynamic", "Kinematic"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frogType) + " frog, area " + c.areaType);
        Load("[" + BodyBox("frog", -3, 0, 0.5f, 0.5f, c.frogType, NoGravity) + ", " +
             BodyBox("area", 0, 0, 2, 2, c.areaType, "", Trigger) + "]");
        Rigidbody2D& frog = Body("frog");
        frog.SetVelocity({3, 0});  // in at about -1.25, out past 1.25: inside for about 50 steps
        std::uint64_t enteredAt = 0, lastStay = 0;
        int stays = 0;
        for (int i = 0; i < 120; ++i) {
            Steps(1);
            const bool inside = std::abs(frog.Position().x) < 1.25f;
            const int enters = Log("frog").Count("enter", "area");
            if (enters && !enteredAt) enteredAt = Time::FixedStepCount();
            if (Log("frog").Count("stay", "area") > stays) {
                ++stays;
                lastStay = Time::FixedStepCount();
                EXPECT_TRUE(inside || std::abs(frog.Position().x) < 1.3f) << "a stay while outside";
            }
        }
        EXPECT_EQ(Log("frog").Count("enter", "area"), 1);
        EXPECT_EQ(Log("area").Count("enter", "frog"), 1) << "the area hears of it too";
        EXPECT_GT(stays, 40);
        EXPECT_EQ(static_cast<std::uint64_t>(stays), lastStay - enteredAt) << "one stay in every step after entering";
        EXPECT_EQ(Log("area").Count("stay", "frog"), stays);
        EXPECT_EQ(Log("frog").Count("contact"), 0) << "a trigger area stops nothing";
    }
}

// The frog enters a stop area gliding (kinematic) and drops (dynamic) while still inside, or rests
// (asleep, dynamic) inside the run-over area and jumps (kinematic): the stays go on, with no second
// entering.
TEST_F(ContactTest, SwitchingBodyTypeInsideATriggerIsNoNewEntering) {
    struct Case {
        bool startKinematic;
        const char* areaType;
    } cases[] = {{true, "Kinematic"}, {true, ""}, {false, ""}, {false, "Kinematic"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.startKinematic ? "gliding" : "resting") + " frog, area " + c.areaType);
        Load("[" + BodyBox("frog", 0, 0, 0.5f, 0.5f, c.startKinematic ? "Kinematic" : "Dynamic", NoGravity) + ", " +
             BodyBox("area", 0, 0, 4, 4, c.areaType, "", Trigger) + "]");
        Rigidbody2D& frog = Body("frog");
        Steps(40);  // long enough for a resting body to fall asleep
        EXPECT_EQ(Log("frog").Count("enter"), 1);
        frog.SetKinematic(!frog.IsKinematic());
        Steps(40);
        frog.SetKinematic(!frog.IsKinematic());
        Steps(40);
        EXPECT_EQ(Log("frog").Count("enter"), 1);
        EXPECT_EQ(Log("area").Count("enter"), 1);
        EXPECT_EQ(Log("frog").Count("stay"), 119);
        frog.SetPosition({5, 0});
        Steps(1);
        frog.SetPosition({0, 0});
        Steps(1);
        EXPECT_EQ(Log("frog").Count("enter"), 2) << "left and came back";
    }
}

TEST_F(ContactTest, LayerCollisionMatrixKeepsLayersApart) {
    Load("[" + BodyBox("ground", 0, 0, 4, 0.5f, "", "", "", R"(, "layer": "ghosts")") + ", " +
             BodyBox("ghost", 0, 1, 0.5f, 0.5f, "Dynamic", "", "", R"(, "layer": "ghosts")") + ", " +
             BodyBox("frog", 1, 1, 0.5f, 0.5f, "Dynamic") + ", " +
             BodyBox("area", 0, 0, 8, 8, "Kinematic", "", Trigger, R"(, "layer": "ghosts")") + "]",
         R"(, "layers": {"ghosts": 12}, "physics": {"ignoreLayerCollisions": [["ghosts", "ghosts"]]})");
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(12, 12));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(12, 0));
    Steps(60);
    EXPECT_LT(Body("ghost").Position().y, -1.0f) << "fell through its own layer";
    EXPECT_EQ(Log("ghost").Count("enter"), 0);
    EXPECT_NEAR(Body("frog").Position().y, 0.5f, 0.03f) << "the default layer meets it";
    EXPECT_EQ(Log("frog").Count("enter", "area"), 1);
    // Changed at run time: the frog falls through too.
    Physics2D::IgnoreLayerCollision(0, 12);
    Steps(60);
    EXPECT_LT(Body("frog").Position().y, -1.0f);
}

// Reports are made after the step and delivered at once; one handler can take colliders out of
// the world (deactivating them, destroying their objects) without the later reports of the same
// step reaching what is gone.
TEST_F(ContactTest, HandlersThatRemoveCollidersLeaveNoStaleReports) {
    struct Remover : Component {
        std::string mode;
        int calls = 0;
        void WhenTriggerEntered(Collider2D& other) override {
            ++calls;
            if (mode == "deactivate") other.Owner().SetActive(false);
            if (mode == "destroy") Destroy(other.Owner());
            if (mode == "throw") throw std::runtime_error("handler failed");
        }
    };
    for (std::string mode : {"deactivate", "destroy", "throw"}) {
        SCOPED_TRACE(mode);
        LogCapture capture;
        Load("[" + BodyBox("area", 0, 0, 4, 4, "", "", Trigger) + ", " +
             BodyBox("a", -0.5f, 0, 0.5f, 0.5f, "Kinematic") + ", " + BodyBox("b", 0.5f, 0, 0.5f, 0.5f, "Kinematic") +
             "]");
        Remover& r = Obj("area").AddComponent<Remover>();
        r.mode = mode;
        Steps(1);
        EXPECT_EQ(r.calls, 2);
        if (mode == "throw") {
            EXPECT_TRUE(capture.Contains(LogLevel::Error, "handler failed"));
            EXPECT_EQ(Log("area").Count("enter"), 2) << "the other components still hear of both";
            EXPECT_EQ(Log("a").Count("enter"), 1);
            EXPECT_EQ(Log("b").Count("enter"), 1);
            continue;
        }
        // The first handler took its collider away before that collider's object heard of it.
        Steps(3);
        EXPECT_EQ(Physics2D::RaycastAll({-5, 0}, {1, 0}, 10).size(), 0u);
        EXPECT_EQ(Log("area").Count("stay"), 0);
        EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    }
}

// The own overlap test for kinematic bodies keeps each side's neighbours between steps: whatever
// moves how fast, in small steps or by jumps, through its body or its transform, each step
// reports the frog inside the area exactly when the two boxes overlap. Alone, and in a crowd of
// far areas, where the neighbours come from the broad phase instead of a look at each.
TEST_F(ContactTest, KinematicOverlapsFollowEveryKindOfMove) {
    struct Case {
        const char* what;
        const char* areaType;  // "" for an area without a body (static)
        int steps;
        void (*move)(Rigidbody2D& frog, SceneObject& area, int step);
    } cases[] =
        {
            {"frog glides in small steps from afar", "Kinematic", 240,
             [](Rigidbody2D& f, SceneObject&, int i) {
        f.MovePosition({-8.0f + 0.07f * static_cast<float>(i), 0.3f});
             }},
            {"frog rushes through, further than the margin each step", "", 30,
             [](Rigidbody2D& f, SceneObject&, int i) {
        f.MovePosition({-9.0f + 0.6f * static_cast<float>(i), 0.0f});
             }},
      {"frog jumps in and out", "Static", 40,
       [](Rigidbody2D& f, SceneObject&, int i) {
        f.SetPosition({(i / 3) % 2 ? 0.4f : -7.0f, 0.0f});
       }},
        {"area comes to the frog and passes it", "Kinematic", 60,
         [](Rigidbody2D&, SceneObject& a, int i) {
        a.GetComponent<Rigidbody2D>()->MovePosition({6.0f - 0.25f * static_cast<float>(i), 0.0f});
         }},
        {"area moved by its transform", "", 40,
         [](Rigidbody2D&, SceneObject& a, int i) {
        a.GetTransform().SetPosition({6.0f - 0.35f * static_cast<float>(i), 0, 0});
         }},
        {"frog grows into the area", "Kinematic", 40,
         [](Rigidbody2D& f, SceneObject&, int i) {
        const float s = 1.0f + 0.3f * static_cast<float>(i);
        f.Owner().GetTransform().SetLocalScale({s, s, 1});
         }},
        {"area switched off and on over the frog", "Kinematic", 30,
         [](Rigidbody2D& f, SceneObject& a, int i) {
        f.SetPosition({0.2f, 0.0f});
        a.SetActive(i % 10 < 5);
         }},
        };
    for (const int crowd : {0, 80})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (crowd ? ", in a crowd" : ""));
            std::string far;
            for (int k = 0; k < crowd; ++k)
                far += ", " + BodyBox("far" + std::to_string(k), 3.0f * static_cast<float>(k % 10),
                                      50.0f + 3.0f * static_cast<float>(k / 10), 1, 1, k % 2 ? "Kinematic" : "", "",
                                      Trigger, "", false);
            Load("[" + BodyBox("frog", -4, 0, 0.5f, 0.5f, "Kinematic") + ", " +
                 BodyBox("area", 0, 0, 2, 2, c.areaType, "", Trigger) + far + "]");
            Rigidbody2D& frog = Body("frog");
            SceneObject& area = Obj("area");
            for (int i = 0; i < c.steps; ++i) {
                c.move(frog, area, i);
                Steps(1);
                const std::uint64_t step = Time::FixedStepCount();
                bool reported = false;
                for (const auto& e : Log("frog").entries)
                    reported |= e.step == step && e.other == "area" && (e.kind == "enter" || e.kind == "stay");
                const Bounds2D fb = Box("frog").GetBounds(), ab = Box("area").GetBounds();
                const float gapX = std::fabs(fb.center.x - ab.center.x) - (fb.size.x + ab.size.x) * 0.5f;
                const float gapY = std::fabs(fb.center.y - ab.center.y) - (fb.size.y + ab.size.y) * 0.5f;
                const float apart = std::max(gapX, gapY);  // > 0: a gap between them; < 0: overlapping
                if (std::fabs(apart) < 0.05f) continue;    // touching: Box2D's skin decides
                const bool inside = apart < 0.0f && area.ActiveInHierarchy();
                EXPECT_EQ(reported, inside) << "step " << i << ", frog at " << frog.Position().x << ", area at "
                                            << area.GetTransform().Position().x << ", gap " << apart;
            }
        }
}
