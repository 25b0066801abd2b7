/*
 * Checks the static point, circle and ray queries of Physics2D against small scenes built from
 * circles and boxes. A test places its colliders in the fixture's World, mostly queries without
 * running a frame, and compares the result with expected names in order. Queries must therefore
 * bring the physics side up to date with transforms, active flags and scales by themselves. Shapes
 * are placed close to the edge of a probe, so that a result based on bounding boxes would differ
 * from the true one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics_2d.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

// Keeps the order and any duplicates of the query result, so one comparison with a literal list
// checks order and count together. Entries must not be null, since each is dereferenced.
std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> out;
    for (Collider2D* c : colliders) out.push_back(c->gameObject()->name());
    return out;
}

// GoogleTest builds a new fixture for each test, so colliders of one test cannot turn up in
// another. The Physics2D calls take no world argument and have to find this one.
class QueriesTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(QueriesTest, PointQueryHonoursTheLayerMask) {
    Circle(world, "waypoint", {0, 0, 0}, 1, 11);
    // Both circles cover the probe point (0.2, 0.1), so only the mask and then the depth decide: z
    // = -1 is nearer the viewer than z = 0.
    Circle(world, "balloon", {0, 0, -1}, 1, 3);
    struct Case {
        int mask;
        const char* expected;  // nullptr: nothing found
    };
    // A mask has one bit per layer, so 1 << 11 selects layer 11 alone. 1 << 5 names a layer no
    // object here is on, and a mask of 0 matches nothing rather than meaning "no filter".
    const Case cases[] = {
        {1 << 11, "waypoint"},
        {1 << 3, "balloon"},
        {(1 << 3) | (1 << 11), "balloon"},  // both match: the one nearer the viewer
        {1 << 5, nullptr},
        {0, nullptr},
        {Physics2D::kAllLayers, "balloon"},
    };
    for (const Case& c : cases) {
        Collider2D* hit = Physics2D::OverlapPoint({0.2f, 0.1f}, c.mask);
        if (!c.expected) {
            EXPECT_EQ(hit, nullptr) << "mask " << c.mask;
        } else {
            // ASSERT ends the test on a miss, because the next line dereferences hit.
            ASSERT_NE(hit, nullptr) << "mask " << c.mask;
            EXPECT_EQ(hit->gameObject()->name(), c.expected) << "mask " << c.mask;
        }
    }
}

TEST_F(QueriesTest, PointQueryListsNearestViewerFirstThenCreationOrder) {
    // Creation order differs from depth order: "back" is made first but comes last. "first" and
    // "second" share z = 0, so only their creation order can separate them.
    Circle(world, "back", {0, 0, 5}, 1);
    Circle(world, "first", {0, 0, 0}, 1);
    Circle(world, "second", {0, 0, 0}, 1);
    Circle(world, "front", {0, 0, -2}, 1);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})),
              (std::vector<std::string>{"front", "first", "second", "back"}));
}

TEST_F(QueriesTest, PointQueryTestsTheShapeNotItsBoundingBox) {
    // A square turned 45 degrees: its box reaches (0.7, 0.7) but its corners point along the axes.
    Box(world, "diamond", {0, 0, 0}, {1, 1}, 45);
    Circle(world, "ball", {5, 0, 0}, 1);
    struct Case {
        Vec2 point;
        bool diamond, ball;
    };
    // The diamond's half diagonal is sqrt(0.5), about 0.707, so 0.65 along an axis is inside,
    // while (0.5, 0.5) lies beyond the slanted edge |x| + |y| = 0.707. The last point is (0.72,
    // 0.72) from the ball's centre, a distance of 1.018 against a radius of 1.
    const Case cases[] = {
        {{0.65f, 0}, true, false},     // along an axis, inside the corner
        {{0.5f, 0.5f}, false, false},  // in the bounding box, outside the shape
        {{5.9f, 0}, false, true},
        {{5.72f, 0.72f}, false, false},  // bounding-box corner of the circle
    };
    for (const Case& c : cases) {
        Collider2D* hit = Physics2D::OverlapPoint(c.point);
        // A miss becomes an empty name, which equals neither object, so both flags are then
        // expected to be false.
        const std::string name = hit ? hit->gameObject()->name() : "";
        EXPECT_EQ(name == "diamond", c.diamond) << c.point.x << "," << c.point.y;
        EXPECT_EQ(name == "ball", c.ball) << c.point.x << "," << c.point.y;
    }
}

TEST_F(QueriesTest, CircleQueryFindsEveryOverlapAndNothingJustOutside) {
    // Probe: radius 1 at the origin. Each neighbour's shape is 0.02 from touching it, inside or
    // out; Box2D's fattened boxes overlap the probe in every case.
    Circle(world, "inCircle", {1.48f, 0, 0}, 0.5f);
    // The radii add up to 1.5: centres 1.48 apart overlap by 0.02, and centres 1.52 apart leave a
    // gap of 0.02.
    Circle(world, "outCircle", {-1.52f, 0, 0}, 0.5f);
    Box(world, "inBox", {0, 1.48f, 0}, {1, 1});
    // With a half height of 0.5, the nearest face is 1.02 away here and 0.98 away for "inBox".
    Box(world, "outBox", {0, -1.52f, 0}, {1, 1});
    // A box whose corner is near the probe on the diagonal: its bounding box overlaps the probe
    // well, its corner stays 0.02 away.
    const float c = 1.02f / std::sqrt(2.0f) + 0.5f;
    // c is about 1.221, which puts the box's lower left corner at (0.721, 0.721), 1.02 from the
    // origin. Each coordinate alone is below 1, so a test by bounding boxes would report it.
    Box(world, "outCorner", {c, c, 0}, {1, 1});
    Box(world, "elsewhere", {8, 8, 0}, {1, 1});
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1)), (std::vector<std::string>{"inCircle", "inBox"}));
}

TEST_F(QueriesTest, CircleQueryHonoursTheMaskAndFindsShapesContainingIt) {
    Box(world, "big", {0, 0, 0}, {10, 10}, 0, 2);  // the probe lies wholly inside
    Circle(world, "near", {0.5f, 0, 0}, 0.2f, 4);
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1)), (std::vector<std::string>{"big", "near"}));
    // Both shapes overlap the probe, so the mask alone removes "big". The single-result form below
    // returns null when no layer matches.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1, 1 << 4)), (std::vector<std::string>{"near"}));
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1, 1 << 7), nullptr);
}

TEST_F(QueriesTest, RayHitsComeNearestFirstWithPointNormalAndFraction) {
    // Made far to near, so that the order comes from the distances.
    Box(world, "far", {9, 0, 0}, {2, 2});
    Circle(world, "middle", {5, 0, 0}, 1);
    Box(world, "near", {2, 0, 0}, {1, 4});
    // The direction has length 2, yet distances must come out in world units: "near" at 1.5, not
    // at 0.75 direction lengths.
    const auto hits = Physics2D::RaycastAll({0, 0}, {2, 0}, 20);  // direction need not be unit
    ASSERT_EQ(hits.size(), 3u);
    const char* order[] = {"near", "middle", "far"};
    // These are the faces the ray enters: 2 - 0.5, 5 - 1 and 9 - 1.
    const float distances[] = {1.5f, 4, 8};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i].collider->gameObject()->name(), order[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-4f);
        // The fraction is taken over the ray's length of 20, so the first hit gives 1.5 / 20 =
        // 0.075.
        EXPECT_NEAR(hits[i].fraction, distances[i] / 20, 1e-5f);
        EXPECT_NEAR(hits[i].point.x, distances[i], 1e-4f);
        EXPECT_NEAR(hits[i].normal.x, -1, 1e-4f);
    }
    const RaycastHit2D first = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first.collider->gameObject()->name(), "near");
}

TEST_F(QueriesTest, RayLengthMaskDirectionAndStartInside) {
    Box(world, "wall", {5, 0, 0}, {1, 4}, 0, 6);
    Circle(world, "start", {0, 0, 0}, 0.5f, 1);
    struct Case {
        const char* what;
        Vec2 direction;
        float distance;
        int mask;
        std::vector<std::string> expected;
    };
    // The ray begins inside "start", which is therefore hit even at length zero, but a zero
    // direction finds nothing at all. The wall's near face is at 5 - 0.5 = 4.5, between the
    // lengths 4.4 and 4.6. A mask of -1 has every bit set.
    const Case cases[] = {
        {"everything", {1, 0}, 100, -1, {"start", "wall"}},
        {"too short", {1, 0}, 4.4f, -1, {"start"}},
        {"just long enough", {1, 0}, 4.6f, -1, {"start", "wall"}},
        {"unlimited", {1, 0}, std::numeric_limits<float>::infinity(), 1 << 6, {"wall"}},
        {"masked out", {1, 0}, 100, 1 << 1, {"start"}},
        {"away from the wall", {-1, 0}, 100, -1, {"start"}},
        {"zero direction", {0, 0}, 100, -1, {}},
        {"zero length", {1, 0}, 0, -1, {"start"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const RaycastHit2D& h : Physics2D::RaycastAll({0, 0}, c.direction, c.distance, c.mask)) {
            names.push_back(h.collider->gameObject()->name());
        }
        EXPECT_EQ(names, c.expected) << c.what;
    }
    // No surface is crossed when the ray begins inside a shape, so the normal is the reversed unit
    // direction: {0, 3} gives {0, -1}.
    const RaycastHit2D inside = Physics2D::Raycast({0, 0}, {0, 3});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.distance, 0);
    EXPECT_NEAR(inside.normal.y, -1, 1e-6f);
}

TEST_F(QueriesTest, QueriesSeeTransformsMovedThisFrameWithoutAStep) {
    GameObject* wall = Box(world, "wall", {0, 0, 0}, {1, 1});
    Rigidbody2D* ball = Ball(world, "ball", {10, 0, 0});
    ball->SetGravityScale(0);
    testing_support::RunFrames(world, 1);
    // No frame runs between these moves and the queries. The old places must come up empty as well
    // as the new ones being found.
    wall->transform().SetPosition({3, 3, 0});
    ball->transform().SetPosition({-3, -3, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 3}), wall->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({-3, -3}), ball->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), nullptr);
    // The body was teleported, not dragged: it keeps still afterwards.
    testing_support::RunFrames(world, 3);
    EXPECT_NEAR(ball->transform().position().x, -3, 1e-5f);
}

TEST_F(QueriesTest, OnlyEnabledCollidersOnActiveObjectsAreFound) {
    GameObject* a = Circle(world, "a", {0, 0, 0}, 1);
    GameObject* b = Circle(world, "b", {0, 0, 1}, 1);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"a", "b"}));
    // Two different switches are tried, the object's active flag and the component's enabled flag.
    // Each must hide its shape at once, without a frame.
    a->SetActive(false);
    b->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
    a->SetActive(true);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"a"}));
}

TEST_F(QueriesTest, ScaleOfTheTransformAndItsParentsScalesTheShape) {
    GameObject* parent = world.CreateObject("parent");
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* ball = Circle(world, "ball", {0, 0, 0}, 0.5f);
    ball->transform().SetParent(&parent->transform(), false);
    ball->transform().SetLocalScale({1.5f, 0.5f, 1});  // the larger axis sets the radius: 0.5 * 3
    // The combined scale is 3 by 1, but a circle stays round, so its radius is 1.5 and the edge
    // lies between 1.45 and 1.55.
    EXPECT_NE(Physics2D::OverlapPoint({1.45f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1.55f, 0}), nullptr);

    GameObject* box = Box(world, "box", {10, 0, 0}, {1, 1});
    box->transform().SetLocalScale({4, 1, 1});
    // A box scales on each axis separately: 4 by 1 reaches x = 12 and y = 0.5.
    EXPECT_NE(Physics2D::OverlapPoint({11.9f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0.6f}), nullptr);
    const Rect bounds = box->GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(bounds.width, 4, 1e-5f);
    EXPECT_NEAR(bounds.height, 1, 1e-5f);
}

TEST_F(QueriesTest, ColliderScaledToNothingHasNoShapeUntilItGrows) {
    GameObject* pop = Circle(world, "pop", {0, 0, 0}, 0.5f);
    // The scaled radius is 0. The collider stays on its object without a shape and must regain one
    // as soon as the scale is set back.
    pop->transform().SetLocalScale({0, 0, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_FALSE(pop->GetComponent<Collider2D>()->hasShape());
    pop->transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), pop->GetComponent<Collider2D>());
}

TEST_F(QueriesTest, ColliderOnAChildMovesWithTheParentsBody) {
    Rigidbody2D* body = Ball(world, "body", {0, 0, 0});
    body->SetGravityScale(0);
    GameObject* arm = world.CreateObject("arm", &body->transform());
    arm->transform().SetLocalPosition({2, 0, 0});
    arm->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
    auto* armCollider = arm->GetComponent<Collider2D>();
    // The arm has no Rigidbody2D of its own, so its collider attaches to the one on its parent.
    EXPECT_EQ(armCollider->attachedRigidbody(), body);
    body->SetVelocity({0, 1});
    RunSeconds(world, 1);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 1}), armCollider);
    EXPECT_NEAR(arm->transform().position().y, 1, 1e-3f);
}

}  // namespace
