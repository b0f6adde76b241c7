/*
 * Checks that a transform's world position, rotation and scale follow changes made to it or to its
 * ancestors. The test builds a three-link chain, reads its world values so that they may be
 * stored, applies one change from the case table, and reads them again. The expected values come
 * from a second chain in the same scene that gets the same local values and parentage but was not
 * read before. A new kind of change needs just one more entry in the table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "CoreFixture.h"
#include "engine/core/Engine.h"

namespace {

using coretest::World;
using engine::Transform;
using engine::Vector3;

// Stricter than comparing floats: 0.0f and -0.0f are equal as numbers but differ here.
bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Chain {
    Transform* a;
    Transform* b;
    Transform* c;
};

// The name prefix keeps two chains in one scene apart, as in keptA and freshA. The scene owns the
// objects, so the pointers are good only while those objects live.
Chain MakeChain(engine::Scene& s, const std::string& name) {
    auto& a = s.CreateObject(name + "A");
    auto& b = s.CreateObject(name + "B", &a);
    auto& c = s.CreateObject(name + "C", &b);
    return {&a.GetTransform(), &b.GetTransform(), &c.GetTransform()};
}

// Copies no parent, so the caller has to give both chains the same parentage first.
void CopyLocal(const Transform& from, Transform& to) {
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
}

struct ChangeCase {
    const char* what;
    std::function<void(Chain&)> change;
};

class TransformWorldValues : public ::testing::TestWithParam<ChangeCase> {};

// The world values of a chain read before and after a change anywhere up it are those of a chain
// built fresh with the same local values, to the bit: nothing worked out before the change is kept.
TEST_P(TransformWorldValues, FollowEveryChangeUpTheChain) {
    World w([](engine::Scene&) {});
    engine::Scene& s = w.Scene();
    Chain kept = MakeChain(s, "kept");
    // The turns and uneven scales make the order in which the links are combined matter; a chain
    // of plain offsets would hide a mistake there.
    kept.a->SetLocalPosition({1.5f, -2.0f, 0.0f});
    kept.a->SetLocalRotation(30.0f);
    kept.a->SetLocalScale({2.0f, 0.5f, 1.0f});
    kept.b->SetLocalPosition({0.25f, 3.0f, 1.0f});
    kept.b->SetLocalRotation(-47.5f);
    kept.c->SetLocalPosition({-1.0f, 0.75f, 0.0f});
    kept.c->SetLocalRotation(12.0f);
    kept.c->SetLocalScale({1.5f, 1.5f, 1.0f});
    for (int i = 0; i < 2; ++i) {  // read twice: the second read is the kept one
        (void)kept.c->Position();
        (void)kept.c->Rotation();
        (void)kept.c->LossyScale();
        (void)kept.b->Position();
    }
    GetParam().change(kept);

    Chain fresh = MakeChain(s, "fresh");
    // When the change took b out of the chain, the fresh b must be a root too. Keeping its local
    // values here has no effect on the result, as CopyLocal overwrites them next.
    if (!kept.b->Parent()) fresh.b->SetParent(nullptr, false);
    CopyLocal(*kept.a, *fresh.a);
    CopyLocal(*kept.b, *fresh.b);
    CopyLocal(*kept.c, *fresh.c);
    EXPECT_TRUE(SameBits(kept.c->Position(), fresh.c->Position())) << GetParam().what;
    EXPECT_EQ(kept.c->Rotation(), fresh.c->Rotation()) << GetParam().what;
    EXPECT_TRUE(SameBits(kept.c->LossyScale(), fresh.c->LossyScale())) << GetParam().what;
    EXPECT_TRUE(SameBits(kept.b->Position(), fresh.b->Position())) << GetParam().what;
    const Vector3 p{0.3f, -0.7f, 0.0f};
    EXPECT_TRUE(SameBits(kept.c->TransformPoint(p), fresh.c->TransformPoint(p))) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, TransformWorldValues,
                         ::testing::Values(ChangeCase{"nothing", [](Chain&) {}},
                                           ChangeCase{"root moved",
                                                      [](Chain& k) {
    k.a->SetLocalPosition({-4.0f, 9.0f, 0.0f});
                                                      }},
                                           ChangeCase{"root turned", [](Chain& k) { k.a->SetLocalRotation(-110.0f); }},
                                           ChangeCase{"root scaled",
                                                      [](Chain& k) {
    k.a->SetLocalScale({0.25f, 3.0f, 1.0f});
                                                      }},
                         ChangeCase{"middle turned", [](Chain& k) { k.b->SetLocalRotation(90.0f); }},
                         ChangeCase{"middle placed in the world",
                                    [](Chain& k) {
    // The position is given in world terms while b hangs under a turned and scaled parent; the
    // local value that results is what the fresh chain copies.
    k.b->SetPosition({5.0f, 5.0f, 0.0f});
                                    }},
                         ChangeCase{"middle turned in the world", [](Chain& k) { k.b->SetRotation(200.0f); }},
                         ChangeCase{"root turned in the world", [](Chain& k) { k.a->SetRotation(-15.0f); }},
                         ChangeCase{"leaf scaled",
                                    [](Chain& k) {
    k.c->SetLocalScale({0.5f, 2.0f, 1.0f});
                                    }},
    ChangeCase{"middle taken out, world kept", [](Chain& k) { k.b->SetParent(nullptr); }},
    ChangeCase{"middle taken out, local kept", [](Chain& k) { k.b->SetParent(nullptr, false); }}));

}  // namespace
