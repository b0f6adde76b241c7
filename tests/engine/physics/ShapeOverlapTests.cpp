#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/physics/ShapeOverlap2D.h"

using namespace engine;

namespace {

// A box as the world builds a collider's: half extents, a centre on its body and an angle.
struct Box {
    b2PolygonShape shape;
    b2Transform xf;
    Box(float hx, float hy, b2Vec2 center, b2Vec2 position, float shapeAngle = 0.0f, float bodyAngle = 0.0f) {
        shape.SetAsBox(hx, hy, center, shapeAngle);
        xf.Set(position, bodyAngle);
    }
};

bool Ours(const Box& a, const Box& b) { return ShapesOverlap(a.shape, a.xf, b.shape, b.xf); }
bool Box2Ds(const Box& a, const Box& b) { return b2TestOverlap(&a.shape, 0, &b.shape, 0, a.xf, b.xf); }

constexpr float Skin = 2.0f * b2_polygonRadius;  // two boxes meet closer than this

struct Case {
    const char* name;
    Box a, b;
    bool overlap;
};

}  // namespace

// Each case both ways round: the answer is b2TestOverlap's, and the one meant.
TEST(ShapeOverlap, AgreesWithBox2DOnTouchingSkinAndApartBoxes) {
    const Case cases[] = {
        {"one inside the other", {2, 1, {0, 0}, {0, 0}}, {0.2f, 0.2f, {0, 0}, {0.5f, 0.3f}}, true},
        {"edges touching", {1, 1, {0, 0}, {0, 0}}, {1, 1, {0, 0}, {2, 0.5f}}, true},
        {"corners touching", {1, 1, {0, 0}, {0, 0}}, {1, 1, {0, 0}, {2, 2}}, true},
        {"gap half the skin", {1, 1, {0, 0}, {0, 0}}, {1, 1, {0, 0}, {2 + 0.5f * Skin, 0}}, true},
        {"gap twice the skin", {1, 1, {0, 0}, {0, 0}}, {1, 1, {0, 0}, {2 + 2 * Skin, 0}}, false},
        {"gap above, off centre",
         {0.8f, 0.2f, {0, 0.6f}, {3, 10}},
         {0.25f, 0.25f, {0, 0}, {3.4f, 11.05f + 0.8f * Skin}},
         true},
        {"corner gap under the skin on each axis, over it diagonally",
         {1, 1, {0, 0}, {0, 0}},
         {1, 1, {0, 0}, {2 + 0.9f * Skin, 2 + 0.9f * Skin}},
         false},
        {"apart", {0.8f, 0.2f, {0, 0}, {-1.5f, 20}}, {0.25f, 0.25f, {0, 0}, {1.5f, 20}}, false},
        {"far from the origin",
         {6, 2, {0, 0}, {0, -3400}},
         {0.25f, 0.25f, {0, 0}, {0.4f, -3397.75f - 0.5f * Skin}},
         true},
        {"body turned: corner into the gap", {1, 1, {0, 0}, {0, 0}, 0, 0.7853982f}, {1, 1, {0, 0}, {2.3f, 0}}, true},
        {"body turned: apart", {1, 1, {0, 0}, {0, 0}, 0, 0.7853982f}, {1, 1, {0, 0}, {2.5f, 0}}, false},
        {"shape turned on its body", {1, 0.1f, {0, 0}, {0, 0}, 1.5707964f}, {1, 1, {0, 0}, {1.9f, 0}}, false},
        {"shape turned, reaching up into the other",
         {1, 0.1f, {0, 0}, {0, 0}, 1.5707964f},
         {1, 1, {0, 0}, {0, 1.9f}},
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Box2Ds(c.a, c.b), c.overlap) << c.name << " (the case itself)";
        EXPECT_EQ(Ours(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(Ours(c.b, c.a), c.overlap) << c.name << ", the other way round";
    }
}

// Boxes of the game's sizes anywhere it climbs, with gaps around the skin (where rounding decides)
// and anywhere else: never a different answer from Box2D's.
TEST(ShapeOverlap, NeverDiffersFromBox2DNearTheSkin) {
    std::mt19937 rng(14);
    std::uniform_real_distribution<float> size(0.05f, 6.0f), unit(0.0f, 1.0f), digits(-1.0f, 3.6f);
    // From a tenth to 4,000 world units off the origin, as many near it as far off.
    auto place = [&](std::mt19937& r) { return (unit(r) < 0.5f ? -1.0f : 1.0f) * std::pow(10.0f, digits(r)); };
    int mismatches = 0;
    std::string first;
    for (int i = 0; i < 40000; ++i) {
        const Box a(size(rng), size(rng), {unit(rng) - 0.5f, unit(rng)}, {place(rng), place(rng)});
        // b beside, above or at a corner of a, its edge at a gap from 0 to three skins (or a tiny bit).
        const float hx = size(rng), hy = size(rng);
        const int side = i % 3;
        // Every other gap is off the skin by 1e-8 to 1e-3 (and b2TestOverlap's margin of ten epsilons).
        const float off = (unit(rng) < 0.5f ? -1.0f : 1.0f) * std::pow(10.0f, -8.0f + 5.0f * unit(rng));
        const float gap = i % 2 == 0 ? Skin + 10.0f * b2_epsilon + off : 3.0f * Skin * unit(rng);
        const b2Vec2 ca = b2Mul(a.xf, a.shape.m_centroid);
        const float ax = a.shape.m_vertices[2].x - a.shape.m_centroid.x;
        const float ay = a.shape.m_vertices[2].y - a.shape.m_centroid.y;
        const float slide = (unit(rng) - 0.5f) * 2.0f * (ax + hx);
        const float lift = (unit(rng) - 0.5f) * 2.0f * (ay + hy);
        const b2Vec2 pb = side == 0   ? b2Vec2{ca.x + ax + hx + gap, ca.y + lift}
                          : side == 1 ? b2Vec2{ca.x + slide, ca.y + ay + hy + gap}
                                      : b2Vec2{ca.x - ax - hx - gap * 0.6f, ca.y - ay - hy - gap * 0.8f};
        const Box b(hx, hy, {0, 0}, pb);
        if (Ours(a, b) != Box2Ds(a, b) || Ours(b, a) != Box2Ds(b, a)) {
            if (mismatches++ == 0) first = "case " + std::to_string(i) + ", gap " + std::to_string(gap);
        }
    }
    EXPECT_EQ(mismatches, 0) << "first: " << first;
}

// Shapes it does not know (a circle) and non-finite places go to Box2D's test.
TEST(ShapeOverlap, OtherShapesAreBox2DsToAnswer) {
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2Transform at;
    at.Set({1.4f, 0}, 0);
    const Box box(1, 1, {0, 0}, {0, 0});
    EXPECT_EQ(ShapesOverlap(circle, at, box.shape, box.xf), b2TestOverlap(&circle, 0, &box.shape, 0, at, box.xf));
    EXPECT_TRUE(ShapesOverlap(circle, at, box.shape, box.xf));
    at.Set({1.6f, 0}, 0);
    EXPECT_FALSE(ShapesOverlap(box.shape, box.xf, circle, at));
}
