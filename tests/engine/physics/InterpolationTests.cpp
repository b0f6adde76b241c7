#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

// Moves its body one unit right every fixed step.
class Pusher : public engine::Component {
public:
    void EveryFixedStep() override {
        auto* b = GetComponent<engine::Rigidbody2D>();
        b->MovePosition(b->Position() + engine::Vector2{1.0f, 0.0f});
    }
};
engine::Registration<Pusher> g_pusher("TestPusher");

// Writes down where the object is while the frame is drawn.
class DrawProbe : public engine::EngineService {
public:
    engine::SceneObject* target = nullptr;
    std::vector<float> drawnX;
    void Render() override { drawnX.push_back(target->GetTransform().Position().x); }
};

class Interpolation : public PhysicsScene {
protected:
    void Build(bool interpolate) {
        Load(R"([{"name": "P", "components": [{"type": "Rigidbody2D", "Type": "Kinematic", "Interpolate": )" +
             std::string(interpolate ? "true" : "false") + R"(}, {"type": "TestPusher"}]}])");
        probe.target = &Obj("P");
        engine_.AddService(&probe);
    }
    ~Interpolation() override { engine_.RemoveService(&probe); }
    DrawProbe probe;
};

TEST_F(Interpolation, DrawsBetweenStepsAndTheGameSeesTheStepPose) {
    Build(true);
    const float step = engine::Time::FixedDeltaTime();
    // Half-step frames: one with a step, one without, and so on.
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        engine_.Frame(step * 0.5);
        seen.push_back(Obj("P").GetTransform().Position().x);
    }
    // The game always sees whole steps...
    for (float x : seen) EXPECT_FLOAT_EQ(x, std::round(x));
    // ...while the picture moves by half a unit every frame, one step behind (from the first step on).
    ASSERT_EQ(probe.drawnX.size(), 6u);
    for (std::size_t i = 2; i < probe.drawnX.size(); ++i)
        EXPECT_NEAR(probe.drawnX[i] - probe.drawnX[i - 1], 0.5f, 1e-4f) << i;
}

TEST_F(Interpolation, OffByDefaultAndNeverAcrossATeleport) {
    Build(false);
    const float step = engine::Time::FixedDeltaTime();
    engine_.Frame(step * 1.5);
    EXPECT_FLOAT_EQ(probe.drawnX.back(), Obj("P").GetTransform().Position().x);

    Obj("P").GetComponent<engine::Rigidbody2D>()->Interpolate = true;
    engine_.Frame(step);
    Obj("P").GetTransform().SetPosition({50.0f, 0.0f, 0.0f});  // the game puts it somewhere else
    engine_.Frame(step * 0.25);
    EXPECT_FLOAT_EQ(probe.drawnX.back(), 50.0f);
}

// With nothing drawing the frames, nothing is shown between steps: what a service sees while the
// frame would be drawn is the pose the game sees, the step's own.
TEST_F(Interpolation, FramesNobodyDrawsShowOnlyTheStepPoses) {
    Build(true);
    engine_.SetDrawnFrames(false);
    const float step = engine::Time::FixedDeltaTime();
    for (int i = 0; i < 6; ++i) {
        engine_.Frame(step * 0.5);
        const float x = Obj("P").GetTransform().Position().x;
        EXPECT_FLOAT_EQ(x, std::round(x));
        EXPECT_FLOAT_EQ(probe.drawnX.back(), x) << i;
        EXPECT_FLOAT_EQ(Obj("P").GetComponent<engine::Rigidbody2D>()->Position().x, x);
    }
}

// A body is put back after drawing on the very bits it was synced on, so the next step need not
// look at it again; a container moved while the frame was drawn still takes the body along.
TEST_F(Interpolation, AContainerMovedWhileDrawnTakesItsBodyAlong) {
    struct Mover : engine::EngineService {
        engine::SceneObject* box = nullptr;
        bool move = false;
        void Render() override {
            if (move) box->GetTransform().SetLocalPosition({0.0f, 10.0f, 0.0f});
        }
    };
    for (bool move : {false, true}) {
        SCOPED_TRACE(move ? "moved while drawn" : "left alone");
        Load(R"([{"name": "box", "children": [{"name": "P", "components": [
                    {"type": "Rigidbody2D", "Type": "Kinematic", "Interpolate": true}]}]}])");
        Mover mover;
        mover.box = &Obj("box");
        engine_.AddService(&mover);
        const float step = engine::Time::FixedDeltaTime();
        engine_.Frame(step * 1.5);
        mover.move = move;
        engine_.Frame(step * 0.25);  // drawn between steps, no step
        mover.move = false;
        engine_.Frame(step);
        engine_.RemoveService(&mover);
        const engine::Vector2 body = Obj("box/P").GetComponent<engine::Rigidbody2D>()->Position();
        EXPECT_FLOAT_EQ(body.x, 0.0f);
        EXPECT_FLOAT_EQ(body.y, move ? 10.0f : 0.0f);
        EXPECT_FLOAT_EQ(Obj("box/P").GetTransform().Position().y, body.y);
    }
}

}  // namespace
}  // namespace physics_test
