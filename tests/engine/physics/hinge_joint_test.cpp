#include <gtest/gtest.h>

#include "engine/physics/hinge_joint_2d.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;
using testing_support::RunFrames;

namespace {

class HingeJointTest : public ::testing::Test {
protected:
    // A kinematic pivot at the origin and a ball 2 to its right, pinned at the pivot's centre.
    void SetUp() override {
        pivot = Ball(world, "pivot", {0, 0, 0}, 0.1f);
        pivot->SetIsKinematic(true);
        ball = Ball(world, "ball", {2, 0, 0}, 0.25f);
        hinge = ball->gameObject()->AddComponent<HingeJoint2D>();
        hinge->connectedBody = pivot;
        hinge->anchor = {-2, 0};
    }
    float DistanceToPivot() const {
        return Vec2::Distance(ball->transform().position().xy(), pivot->transform().position().xy());
    }

    World world;
    Rigidbody2D* pivot = nullptr;
    Rigidbody2D* ball = nullptr;
    HingeJoint2D* hinge = nullptr;
};

TEST_F(HingeJointTest, HoldsTheBodyAtItsDistanceWhileItSwings) {
    float lowest = 0;
    for (int frame = 0; frame < 180; ++frame) {
        RunFrames(world, 1);
        EXPECT_NEAR(DistanceToPivot(), 2, 0.02f) << "frame " << frame;
        lowest = std::min(lowest, ball->transform().position().y);
    }
    EXPECT_TRUE(hinge->isConnected());
    EXPECT_LT(lowest, -1.9f);  // it swung down through the bottom
    EXPECT_NEAR(Vec2::Distance(hinge->anchorWorld(), hinge->connectedAnchorWorld()), 0, 0.02f);
}

TEST_F(HingeJointTest, FollowsAPivotMovedByItsTransform) {
    for (int frame = 1; frame <= 120; ++frame) {
        pivot->transform().SetPosition({frame * 0.02f, 0, 0});
        RunFrames(world, 1);
    }
    EXPECT_NEAR(DistanceToPivot(), 2, 0.05f);
}

TEST_F(HingeJointTest, DisablingTheJointFreesTheBodyAndEnablingPinsItWhereItIs) {
    RunSeconds(world, 0.5f);
    hinge->SetEnabled(false);
    EXPECT_FALSE(hinge->isConnected());
    RunSeconds(world, 1);
    EXPECT_GT(DistanceToPivot(), 3);  // falls away freely

    hinge->SetEnabled(true);  // the connected anchor is worked out again from here
    ASSERT_TRUE(hinge->isConnected());
    const Vec2 pin = hinge->connectedAnchorWorld();
    EXPECT_NEAR(Vec2::Distance(pin, hinge->anchorWorld()), 0, 1e-4f);
    RunSeconds(world, 1);
    EXPECT_NEAR(Vec2::Distance(ball->transform().position().xy(), pin), 2, 0.05f);
    EXPECT_NEAR(Vec2::Distance(hinge->connectedAnchorWorld(), pin), 0, 1e-4f);  // the pivot stood still
}

TEST_F(HingeJointTest, RemovedBodiesLetGoOfThePin) {
    RunSeconds(world, 0.2f);
    world.Destroy(pivot->gameObject());
    RunFrames(world, 1);
    EXPECT_FALSE(hinge->isConnected());
    EXPECT_EQ(Physics(world).bodyCount(), 1);
    const float y = ball->transform().position().y;
    RunSeconds(world, 0.5f);
    EXPECT_LT(ball->transform().position().y, y - 0.5f);

    // The pinned body itself going away removes the pin with it.
    Rigidbody2D* other = Ball(world, "other", {5, 0, 0});
    auto* second = other->gameObject()->AddComponent<HingeJoint2D>();
    second->connectedBody = ball;
    EXPECT_TRUE(second->isConnected());
    world.Destroy(other->gameObject());
    RunSeconds(world, 0.2f);
    EXPECT_EQ(Physics(world).bodyCount(), 1);
}

TEST_F(HingeJointTest, WithoutAConnectedBodyItPinsToAWorldPoint) {
    hinge->connectedBody = nullptr;
    RunSeconds(world, 2);
    EXPECT_FALSE(Ref<Rigidbody2D>(pivot) == nullptr);
    const float distance = Vec2::Distance(ball->transform().position().xy(), {0, 0});
    EXPECT_NEAR(distance, 2, 0.05f);
    EXPECT_EQ(Physics(world).bodyCount(), 2);  // the hidden anchor body is not counted
}

TEST_F(HingeJointTest, LimitsStopTheSwing) {
    // Box2D's iterative solver lets a heavy swing run a few degrees past a limit before it holds.
    struct Case {
        bool useLimits;
        float least;  // lowest joint angle reached, within a tolerance
        float tolerance;
    };
    const Case cases[] = {{false, -180, 15}, {true, -20, 10}};
    for (const Case& c : cases) {
        World local;
        Rigidbody2D* p = Ball(local, "pivot", {0, 0, 0}, 0.1f);
        p->SetIsKinematic(true);
        Rigidbody2D* b = Ball(local, "ball", {2, 0, 0}, 0.25f);
        auto* pin = b->gameObject()->AddComponent<HingeJoint2D>();
        pin->connectedBody = p;
        pin->anchor = {-2, 0};
        pin->useLimits = c.useLimits;
        pin->lowerAngle = 20;  // given the wrong way round: still the range -20..20
        pin->upperAngle = -20;
        float least = 0;
        for (int frame = 0; frame < 180; ++frame) {
            RunFrames(local, 1);
            least = std::min(least, pin->jointAngle());
        }
        EXPECT_NEAR(least, c.least, c.tolerance) << "limits " << c.useLimits;
        if (c.useLimits) {
            RunSeconds(local, 4);
            // At rest it sits within Box2D's angular slop (2 degrees) of the limit.
            EXPECT_NEAR(pin->jointAngle(), -20, 2) << "comes to rest on the limit";
        }
    }
}

TEST_F(HingeJointTest, PinOnAnInactiveObjectWaitsForItsBodies) {
    GameObject* go = world.CreateObject("later");
    go->SetActive(false);
    go->transform().SetPosition({0, -3, 0});
    go->AddComponent<CircleCollider2D>();
    go->AddComponent<Rigidbody2D>();
    auto* pin = go->AddComponent<HingeJoint2D>();
    pin->connectedBody = pivot;
    RunSeconds(world, 0.2f);
    EXPECT_FALSE(pin->isConnected());
    go->SetActive(true);
    RunFrames(world, 2);
    EXPECT_TRUE(pin->isConnected());
    RunSeconds(world, 1);
    EXPECT_NEAR(Vec2::Distance(go->transform().position().xy(), {0, 0}), 3, 0.05f);
}

}  // namespace
