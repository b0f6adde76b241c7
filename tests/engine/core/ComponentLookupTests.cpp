#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"

namespace {

// A small class tree: look-ups by a base find the derived ones, by a leaf only that leaf.
struct Shape : engine::Component {};
struct Box : Shape {};
struct Circle : Shape {};
struct Events {};  // a second base, as game components derive from their event groups
struct Mover : engine::Component, Events {
    int tag = 7;
};

// Asked three times: the first answer comes from the class tree, the next ones from what was
// learnt, and they must agree.
TEST(ComponentLookup, AnswersAgainAsTheFirstTime) {
    engine::Engine e;
    e.RegisterScene("t", [](engine::Scene& s) {
        auto& o = s.CreateObject("O");
        o.Attach(std::make_unique<Box>(), false);
        o.Attach(std::make_unique<Mover>(), false);
        auto& p = s.CreateObject("P");
        p.Attach(std::make_unique<Circle>(), false);
    });
    e.LoadSceneNow("t");
    engine::SceneObject& o = *e.ActiveScene().Find("O");
    engine::SceneObject& p = *e.ActiveScene().Find("P");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_NE(o.GetComponent<Box>(), nullptr);
        EXPECT_EQ(o.GetComponent<Circle>(), nullptr);
        EXPECT_EQ(o.GetComponent<Shape>(), o.GetComponent<Box>());
        ASSERT_NE(o.GetComponent<Mover>(), nullptr);
        EXPECT_EQ(o.GetComponent<Mover>()->tag, 7);  // the pointer adjusted for the second base
        EXPECT_EQ(p.GetComponent<Box>(), nullptr);
        EXPECT_NE(p.GetComponent<Shape>(), nullptr);
        EXPECT_EQ(o.GetComponents<engine::Component>().size(), 2u);
        std::vector<Shape*> shapes;
        p.EachComponent<Shape>([&](Shape* s) { shapes.push_back(s); });
        EXPECT_EQ(shapes, p.GetComponents<Shape>());
        EXPECT_EQ(shapes.size(), 1u);
    }
}

}  // namespace
