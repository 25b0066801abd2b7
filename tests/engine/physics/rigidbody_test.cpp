/*
 * Checks that a Rigidbody2D, its transform and the simulated body behind it agree while the world
 * runs. Tests create bodies with Ball, run frames, and compare positions and speeds with values
 * worked out by hand. Data flows both ways: steps write a dynamic body's pose to its transform,
 * and a transform set by a test is taken up by the body. Frames run at 60 a second and fixed steps
 * at 50, so a single frame may contain no step. Further tests cover bodies that are removed,
 * switched off or given other components, and exact repeatability.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_2d.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;
using testing_support::RunFrames;

namespace {

class RigidbodyTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(RigidbodyTest, FreeFallMatchesGravityOverOneSecond) {
    Rigidbody2D* ball = Ball(world, "ball", {0, 10, 0});
    RunSeconds(world, 1);  // 50 steps of 0.02 s
    // Box2D integrates velocity first: after n steps the drop is g dt^2 n(n+1)/2.
    const float expected = 9.81f * 0.02f * 0.02f * 50 * 51 / 2;
    // The sum gives 9.81 * 0.0004 * 1275 = 5.003, while the continuous g t^2 / 2 gives 4.905, so
    // this tolerance tells the two apart.
    EXPECT_NEAR(10 - ball->transform().position().y, expected, 1e-3f);
    EXPECT_NEAR(ball->velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(ball->position().y, ball->transform().position().y, 1e-6f);
}

TEST_F(RigidbodyTest, GravityScaleScalesTheFall) {
    const float scales[] = {0, 0.5f, 1, 2};
    Rigidbody2D* balls[4];
    for (int i = 0; i < 4; ++i) {
        // Centres 3 apart with a radius of 0.5 keep the balls from touching, so each falls
        // undisturbed.
        balls[i] = Ball(world, "ball", {static_cast<float>(i) * 3, 0, 0});
        balls[i]->SetGravityScale(scales[i]);
    }
    RunSeconds(world, 1.5f);
    // The ball at scale 1 serves as the measure for the others, so the test needs no formula for
    // the distance.
    const float unit = -balls[2]->transform().position().y;
    // Without a real fall, zero would equal any scale times zero and the loop below would prove
    // nothing.
    ASSERT_GT(unit, 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(-balls[i]->transform().position().y, scales[i] * unit, 1e-3f) << "scale " << scales[i];
    }
}

TEST_F(RigidbodyTest, WorldGravityCanBeChanged) {
    Physics2D::SetGravity({3, 0});
    Rigidbody2D* ball = Ball(world, "ball", {0, 0, 0});
    RunSeconds(world, 1);
    // Gravity of 3 to the right moves the ball 3 * 0.0004 * 1275 = 1.53 in one second; the default
    // downward pull must be gone entirely.
    EXPECT_GT(ball->transform().position().x, 1);
    EXPECT_NEAR(ball->transform().position().y, 0, 1e-6f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
    Rigidbody2D* body = Ball(world, "body", {0, 0, 0});
    body->SetIsKinematic(true);
    RunSeconds(world, 0.5f);
    EXPECT_EQ(body->transform().position().y, 0);
    // Thirty moves of 0.1 end at x = 3. Some of these frames contain no step, and the body must
    // still end up at the last position set.
    for (int frame = 1; frame <= 30; ++frame) {
        body->transform().SetPosition({frame * 0.1f, 1, 0});
        RunFrames(world, 1);
    }
    EXPECT_NEAR(body->position().x, 3, 1e-5f);
    EXPECT_NEAR(body->position().y, 1, 1e-5f);
    EXPECT_NEAR(body->transform().position().x, 3, 1e-5f);
    // It still moves by its own velocity.
    body->SetVelocity({0, 2});
    // Starting from y = 1, a speed of 2 for one second ends at y = 3.
    RunSeconds(world, 1);
    EXPECT_NEAR(body->transform().position().y, 3, 1e-4f);
}

TEST_F(RigidbodyTest, MadeKinematicItStopsWhereItIs) {
    Rigidbody2D* body = Ball(world, "body", {0, 0, 0});
    RunSeconds(world, 0.5f);
    // The body must really be falling here, or the zero speed checked below would show nothing.
    ASSERT_LT(body->velocity().y, -1);
    body->SetIsKinematic(true);
    // The velocity is cleared by the switch itself, before any step runs.
    EXPECT_EQ(body->velocity().y, 0);
    const float y = body->transform().position().y;
    RunSeconds(world, 0.5f);
    EXPECT_EQ(body->transform().position().y, y);
    body->SetIsKinematic(false);
    RunSeconds(world, 0.5f);
    // Dynamic again, it falls from rest: 25 steps drop it about 1.28, well past the 0.5 asked for.
    EXPECT_LT(body->transform().position().y, y - 0.5f);
}

TEST_F(RigidbodyTest, DynamicBodyWritesPositionAndRotationBack) {
    Rigidbody2D* body = Ball(world, "body", {1, 2, 7});
    body->SetGravityScale(0);
    body->SetVelocity({1, 0});
    // Drag would slow the spin. Without it, 90 degrees a second for one second gives a rotation of
    // 90.
    body->SetAngularDrag(0);
    body->SetAngularVelocity(90);
    RunSeconds(world, 1);
    EXPECT_NEAR(body->transform().position().x, 2, 1e-4f);
    EXPECT_EQ(body->transform().position().z, 7);  // depth is the transform's own
    EXPECT_NEAR(body->transform().rotation(), 90, 0.01f);
    // This has to stop a spin already under way; left alone, the body would reach 180 by the end
    // of the next second.
    body->SetFreezeRotation(true);
    RunSeconds(world, 1);
    EXPECT_NEAR(body->transform().rotation(), 90, 0.01f);
}

TEST_F(RigidbodyTest, ForcesImpulsesAndMass) {
    Rigidbody2D* light = Ball(world, "light", {0, 0, 0});
    Rigidbody2D* heavy = Ball(world, "heavy", {5, 0, 0}, 2);  // a bigger shape does not change the mass
    for (Rigidbody2D* b : {light, heavy}) b->SetGravityScale(0);
    heavy->SetMass(2);
    // An impulse changes the velocity at once by impulse / mass, so the speeds 4 / 1 and 4 / 2 can
    // be read before any step.
    light->AddForce({4, 0}, ForceMode2D::Impulse);
    heavy->AddForce({4, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(light->velocity().x, 4, 1e-5f);
    EXPECT_NEAR(heavy->velocity().x, 2, 1e-5f);

    // A force acts on the next step only: dv = F / m * dt.
    light->SetVelocity({0, 0});
    light->AddForce({0, 50});
    RunSeconds(world, 0.2f);
    // One step gives 50 / 1 * 0.02 = 1. About ten steps have run, so a force that stayed on would
    // have given a speed near 10.
    EXPECT_NEAR(light->velocity().y, 50 * 0.02f, 1e-4f);
    heavy->SetMass(0);  // refused
    EXPECT_EQ(heavy->mass(), 2);
}

TEST_F(RigidbodyTest, ConstantForceActsOnEveryStep) {
    // With mass 3 the holding force must be three times 9.81, since gravity accelerates a body
    // regardless of its mass while a force is divided by it.
    Rigidbody2D* floating = Ball(world, "floating", {0, 0, 0});
    floating->SetMass(3);
    floating->SetConstantForce({0, 3 * 9.81f});  // holds it against gravity
    Rigidbody2D* pushed = Ball(world, "pushed", {5, 0, 0});
    pushed->SetGravityScale(0);
    pushed->SetConstantForce({2, 0});
    RunSeconds(world, 1);
    EXPECT_NEAR(floating->transform().position().y, 0, 1e-4f);
    EXPECT_NEAR(pushed->velocity().x, 2, 1e-4f);  // a = 2 for 1 s at mass 1
    // Clearing the force ends the acceleration but does not brake: the speed already gained
    // remains.
    pushed->SetConstantForce({0, 0});
    RunSeconds(world, 1);
    EXPECT_NEAR(pushed->velocity().x, 2, 1e-4f);
}

TEST_F(RigidbodyTest, MovePositionReachesItsTargetInOneStep) {
    Rigidbody2D* kinematic = Ball(world, "kinematic", {0, 0, 0});
    kinematic->SetIsKinematic(true);
    Rigidbody2D* dynamic = Ball(world, "dynamic", {10, 0, 0});
    dynamic->SetGravityScale(0);
    RunFrames(world, 2);  // past a step, so the next step is two frames away at most
    kinematic->MovePosition({1, 1});
    dynamic->MovePosition({12, 0});
    // Two frames last 0.033 s, longer than one step of 0.02 s, so at least one step has carried
    // out the moves.
    RunFrames(world, 2);
    EXPECT_NEAR(kinematic->transform().position().x, 1, 1e-5f);
    EXPECT_NEAR(kinematic->transform().position().y, 1, 1e-5f);
    EXPECT_EQ(kinematic->velocity().x, 0);  // the sweep leaves no speed behind
    EXPECT_NEAR(dynamic->transform().position().x, 12, 1e-5f);
}

TEST_F(RigidbodyTest, BodyRestsOnAStaticCollider) {
    Box(world, "ground", {0, -1, 0}, {10, 1});
    Rigidbody2D* ball = Ball(world, "ball", {0, 2, 0});
    // The drop of 2 units takes about 0.64 s and the remaining time lets the ball settle. The
    // tolerance leaves room for the slight overlap Box2D permits at contacts.
    RunSeconds(world, 3);
    EXPECT_NEAR(ball->transform().position().y, 0, 0.05f);  // ground top at -0.5, radius 0.5
    EXPECT_NEAR(ball->velocity().y, 0, 0.05f);
}

TEST_F(RigidbodyTest, StaticColliderMovedByItsTransformCarriesNoStaleShape) {
    GameObject* ground = Box(world, "ground", {0, -1, 0}, {10, 1});
    Rigidbody2D* ball = Ball(world, "ball", {0, 2, 0});
    RunSeconds(world, 2);
    // The ball is at rest by now. The move must both take the old shape away and set the resting
    // ball falling again.
    ground->transform().SetPosition({0, -20, 0});  // the floor drops away
    RunSeconds(world, 1);
    EXPECT_LT(ball->transform().position().y, -2);
}

TEST_F(RigidbodyTest, DestroyingTheObjectRemovesItsBody) {
    Rigidbody2D* ball = Ball(world, "ball", {0, 0, 0});
    GameObject* wall = Box(world, "wall", {3, 0, 0}, {1, 1});
    PhysicsWorld& physics = Physics(world);
    EXPECT_EQ(physics.bodyCount(), 2);  // the ball's body and the wall's static one
    // The raw pointer must not be used once the object is destroyed, so a Ref watches the
    // component and tests false afterwards.
    Ref<Rigidbody2D> handle(ball);
    world.Destroy(ball->gameObject());
    RunFrames(world, 1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(physics.bodyCount(), 1);
    EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
    world.Destroy(wall);
    RunSeconds(world, 0.5f);  // steps and queries over the removed bodies
    EXPECT_EQ(physics.bodyCount(), 0);
    // The ray runs along y = 0, through the places where both the ball and the wall stood.
    EXPECT_TRUE(Physics2D::RaycastAll({-10, 0}, {1, 0}).empty());
}

TEST_F(RigidbodyTest, DeactivatedBodyIsRemovedAndComesBackWhereTheTransformIs) {
    Rigidbody2D* ball = Ball(world, "ball", {0, 0, 0});
    RunSeconds(world, 0.5f);
    const Vec2 fallingSpeed = ball->velocity();
    ball->gameObject()->SetActive(false);
    EXPECT_FALSE(ball->hasBody());
    EXPECT_EQ(Physics(world).bodyCount(), 0);
    // The transform is moved while there is no body, so the new body has to start from the
    // transform and not from the last simulated pose.
    ball->transform().SetPosition({5, 5, 0});
    RunSeconds(world, 0.5f);
    ball->gameObject()->SetActive(true);
    EXPECT_TRUE(ball->hasBody());
    EXPECT_EQ(ball->position().x, 5);
    // Exact equality also shows that the half second spent inactive added no gravity.
    EXPECT_EQ(ball->velocity().y, fallingSpeed.y);  // it carries on as it was
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), ball->GetComponent<Collider2D>());
}

TEST_F(RigidbodyTest, ColliderAddedBeforeItsBodyMovesOntoTheBody) {
    GameObject* go = Circle(world, "late", {0, 0, 0}, 0.5f);
    Collider2D* collider = go->GetComponent<Collider2D>();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    auto* body = go->AddComponent<Rigidbody2D>();
    RunSeconds(world, 1);
    EXPECT_EQ(collider->attachedRigidbody(), body);
    EXPECT_EQ(Physics(world).bodyCount(), 1);  // the collider's own static body is gone
    // The query is made where the object has fallen to, so it succeeds only if the collider's
    // shape travelled with the body.
    EXPECT_EQ(Physics2D::OverlapPoint(go->transform().position().xy()), collider);
    EXPECT_LT(go->transform().position().y, -4);
}

TEST_F(RigidbodyTest, RemovingOnlyTheBodyLeavesAStillCollider) {
    Rigidbody2D* ball = Ball(world, "ball", {0, 0, 0});
    RunSeconds(world, 0.5f);
    // This destroys the component only. The object and its collider must survive, and the object
    // is looked up again by name below.
    world.Destroy(ball);
    RunFrames(world, 1);
    GameObject* go = world.Find("ball");
    ASSERT_TRUE(go);
    auto* collider = go->GetComponent<Collider2D>();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    const Vec3 at = go->transform().position();
    RunSeconds(world, 0.5f);
    EXPECT_EQ(go->transform().position(), at);  // nothing moves it now
    EXPECT_EQ(Physics2D::OverlapPoint(at.xy()), collider);
    // The one body left is the static one that now carries the collider.
    EXPECT_EQ(Physics(world).bodyCount(), 1);
}

// The same scene run twice comes out bit for bit the same (replays and traces rely on it).
TEST(PhysicsDeterminism, SamePileTwiceGivesTheSamePoses) {
    // Each call builds and destroys its own World, so the second run starts after the first world
    // is gone.
    auto run = [] {
        World world;
        Box(world, "ground", {0, -3, 0}, {12, 1});
        Box(world, "ramp", {-2, 0, 0}, {4, 0.3f}, -20);
        std::vector<Rigidbody2D*> balls;
        // Heights cycle through 2.0, 2.7, 3.4 and 4.1. Neighbours are at least 0.83 apart against
        // a diameter of 0.6, so no two balls overlap at the start.
        for (int i = 0; i < 12; ++i) {
            balls.push_back(Ball(
                world, "ball",
                {-3.0f + 0.45f * static_cast<float>(i), 2.0f + 0.7f * static_cast<float>(i % 4), 0}, 0.3f));
        }
        RunSeconds(world, 3);
        std::vector<float> poses;
        for (Rigidbody2D* b : balls) {
            poses.push_back(b->transform().position().x);
            poses.push_back(b->transform().position().y);
            poses.push_back(b->transform().rotation());
        }
        return poses;
    };
    const std::vector<float> first = run();
    // The vectors are compared float by float with no tolerance, so the smallest difference in any
    // pose fails.
    EXPECT_EQ(first, run());
}

TEST_F(RigidbodyTest, FieldsReachTheBody) {
    Rigidbody2D* ball = Ball(world, "ball", {0, 0, 0});
    // A minimal visitor that sets named float and bool fields.
    struct Setter final : FieldVisitor {
        // The field arrives by reference, so assigning to v changes it; floats with other names
        // keep their values.
        void Field(const char* name, float& v) override {
            if (std::string(name) == "gravityScale") v = 0;
        }
        void Field(const char* name, bool& v) override {
            if (std::string(name) == "isKinematic") v = true;
        }
        void Field(const char*, int32_t&) override {}
        void Field(const char*, std::string&) override {}
        void Field(const char*, Vec2&) override {}
        void Field(const char*, Vec3&) override {}
        void Field(const char*, Color&) override {}
        void Field(const char*, RefField&) override {}
        void Field(const char*, AssetField&) override {}
        void Field(const char*, ListField&) override {}
        void Field(const char*, StructField&) override {}
    } setter;
    ball->Fields(setter);
    EXPECT_EQ(ball->gravityScale(), 0);
    EXPECT_TRUE(ball->isKinematic());
    // The flag and the body type describe one state, so setting the flag through the visitor must
    // show in the type too.
    EXPECT_EQ(ball->bodyType(), RigidbodyType2D::Kinematic);
}

}  // namespace
