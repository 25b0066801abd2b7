// A transform keeps its world matrix between changes; what it gives must always be the walk up
// its parents, bit for bit, whatever moved: itself, a parent, a grandparent, or its parent.
#include "engine/core/game_object.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace engine;

namespace {

// Walks to the root, putting each parent's local matrix on the left: for a child C under P under G
// the result is G * (P * C). Rounding makes the grouping matter, so a bit-for-bit match needs the
// products taken in this order. It reads LocalMatrix() alone, so a stale kept matrix cannot slip
// into the expected value.
Affine2D Walked(const Transform& t) {
    Affine2D m = t.LocalMatrix();
    for (const Transform* p = t.parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

// Compares bytes, not values within a tolerance, so even 0.0 and -0.0 count as different.
bool SameBits(const Affine2D& x, const Affine2D& y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// References into the World of one round of the loop; they must not outlive it.
struct Family {
    Transform& grand;
    Transform& parent;
    Transform& child;
    Transform& other;  // a root elsewhere, turned and scaled
};

struct Change {
    const char* what;
    std::function<void(Family&)> apply;
};

TEST(WorldMatrixTest, AKeptMatrixFollowsEveryChangeOfItselfAndItsAncestors) {
    // The cases cover local setters, world setters, relative moves and reparenting, applied to
    // different links of the chain.
    const Change changes[] = {
        {"grandparent moved", [](Family& f) { f.grand.SetLocalPosition({3, -2, 1}); }},
        {"grandparent scaled", [](Family& f) { f.grand.SetLocalScale({0.5f, 3, 1}); }},
        {"parent turned", [](Family& f) { f.parent.SetLocalRotation(33); }},
        {"parent turned by", [](Family& f) { f.parent.Rotate(-12); }},
        {"parent placed in the world", [](Family& f) { f.parent.SetPosition({-7, 4, 0}); }},
        {"parent turned in the world", [](Family& f) { f.parent.SetRotation(200); }},
        {"parent translated", [](Family& f) { f.parent.Translate({1, 1, 0}); }},
        {"grandparent translated in the world", [](Family& f) { f.grand.Translate({0, 5, 0}, true); }},
        {"child moved", [](Family& f) { f.child.SetLocalPosition({9, 9, 0}); }},
        {"child given a new parent, staying put", [](Family& f) { f.child.SetParent(&f.other, true); }},
        {"child given a new parent, local kept", [](Family& f) { f.child.SetParent(&f.other, false); }},
        {"child made a root", [](Family& f) { f.child.SetParent(nullptr, false); }},
        {"parent moved under another root", [](Family& f) { f.parent.SetParent(&f.other, false); }},
    };
    for (const Change& change : changes) {
        // A fresh World for each change, so a reparenting or a move does not carry over into the
        // next case.
        World world;
        GameObject* g = world.CreateObject("G");
        GameObject* p = world.CreateObject("P", &g->transform());
        GameObject* c = world.CreateObject("C", &p->transform());
        GameObject* o = world.CreateObject("O");
        Family f{g->transform(), p->transform(), c->transform(), o->transform()};
        f.grand.SetLocalPosition({10, 20, 0});
        f.grand.SetLocalRotation(17);
        f.parent.SetLocalPosition({1.5f, -4, 2});
        f.parent.SetLocalScale({2, 1.25f, 1});
        f.child.SetLocalPosition({0.3f, 0.7f, 0});
        f.child.SetLocalRotation(-41);
        f.other.SetLocalPosition({-30, 6, 0});
        f.other.SetLocalRotation(71);
        f.other.SetLocalScale({0.75f, 0.75f, 1});

        // The child, its parent and its grandparent are read before the change, so that each has
        // had a matrix worked out that could go stale. Without these reads the later checks could
        // pass on a first computation.
        const Affine2D before = f.child.WorldMatrix();  // kept from here on
        ASSERT_TRUE(SameBits(before, Walked(f.child))) << change.what;
        (void)f.parent.WorldMatrix();
        (void)f.grand.WorldMatrix();
        change.apply(f);
        const Affine2D after = f.child.WorldMatrix();
        // Guards against an empty case: if the matrix stayed the same, a stale one would pass the
        // next check. Even the reparenting that keeps the child in place must differ in some bit.
        EXPECT_FALSE(SameBits(after, before)) << change.what << ": the change must move the child";
        EXPECT_TRUE(SameBits(after, Walked(f.child))) << change.what;
        // The parent is checked too: it must follow the grandparent and stay right when only the
        // child changes.
        EXPECT_TRUE(SameBits(f.parent.WorldMatrix(), Walked(f.parent))) << change.what;
        const Vec3 expected = Walked(f.child).Apply({1, 0, 0});
        EXPECT_EQ(f.child.TransformPoint({1, 0, 0}), expected) << change.what;
    }
}

}  // namespace
