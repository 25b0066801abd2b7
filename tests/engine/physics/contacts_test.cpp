#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/collision_listener.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;
using testing_support::RunFrames;

namespace {

// Every contact heard, in order, as "listener's object:kind:other".
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// Writes every contact it hears as "kind:other"; an optional action runs on the first entry.
class ContactLog final : public Component, public CollisionListener {
    ENGINE_COMPONENT(ContactLog)
public:
    std::vector<std::string> log;
    std::function<void(Collider2D&)> onEnter;

    void OnTriggerEnter2D(Collider2D& other) override { Hear("triggerEnter", other); }
    void OnTriggerExit2D(Collider2D& other) override { Hear("triggerExit", other); }
    void OnCollisionEnter2D(Collider2D& other) override { Hear("collisionEnter", other); }
    void OnCollisionExit2D(Collider2D& other) override { Hear("collisionExit", other); }

private:
    void Hear(const std::string& kind, Collider2D& other) {
        log.push_back(kind + ":" + other.gameObject()->name());
        Heard().push_back(gameObject()->name() + ":" + log.back());
        if (kind.find("Enter") != std::string::npos && onEnter) {
            auto action = std::move(onEnter);
            onEnter = nullptr;
            action(other);
        }
    }
};

using Log = std::vector<std::string>;

class ContactsTest : public ::testing::Test {
protected:
    // A ball sliding right at 5 units/s, without gravity, through a trigger zone at x = 3.
    void SetUp() override {
        Heard().clear();
        ball = Ball(world, "ball", {0, 0, 0}, 0.25f);
        ball->SetGravityScale(0);
        ball->SetVelocity({5, 0});
        ballLog = ball->gameObject()->AddComponent<ContactLog>();
        zone = Box(world, "zone", {3, 0, 0}, {1, 2});
        zone->GetComponent<Collider2D>()->isTrigger = true;
        zoneLog = zone->AddComponent<ContactLog>();
    }

    World world;
    Rigidbody2D* ball = nullptr;
    GameObject* zone = nullptr;
    ContactLog* ballLog = nullptr;
    ContactLog* zoneLog = nullptr;
};

TEST_F(ContactsTest, TriggerEntryAndExitReachBothSidesOnce) {
    RunSeconds(world, 0.4f);  // ball at 2: not there yet
    EXPECT_TRUE(ballLog->log.empty());
    RunSeconds(world, 0.3f);  // ball at 3.5: inside
    EXPECT_EQ(ballLog->log, (Log{"triggerEnter:zone"}));
    EXPECT_EQ(zoneLog->log, (Log{"triggerEnter:ball"}));
    RunSeconds(world, 0.5f);  // ball at 6: out again
    EXPECT_EQ(ballLog->log, (Log{"triggerEnter:zone", "triggerExit:zone"}));
    EXPECT_EQ(zoneLog->log, (Log{"triggerEnter:ball", "triggerExit:ball"}));
    EXPECT_NEAR(ball->velocity().x, 5, 1e-5f);  // a trigger does not push
}

TEST_F(ContactsTest, HandlersRunOutsideTheStepAndMayMakeBodies) {
    Rigidbody2D* made = nullptr;
    ballLog->onEnter = [&](Collider2D&) { made = Ball(world, "made", {-5, 5, 0}); };
    RunSeconds(world, 0.8f);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->hasBody());  // Box2D refuses new bodies while it steps
    EXPECT_LT(made->transform().position().y, 5);
}

TEST_F(ContactsTest, DestroyedSideEndsItsContactsAsItGoes) {
    ballLog->onEnter = [&](Collider2D& other) { world.Destroy(other.gameObject()); };
    RunSeconds(world, 0.7f);
    // The zone still hears the entry (it lives to the end of that frame); at its removal the ball
    // hears the contact end, and the zone, on its way out, hears nothing more.
    EXPECT_EQ(Heard(), (Log{"ball:triggerEnter:zone", "zone:triggerEnter:ball", "ball:triggerExit:zone"}));
    EXPECT_EQ(Physics(world).bodyCount(), 1);
    RunSeconds(world, 0.5f);
    EXPECT_EQ(Heard().size(), 3u);
}

TEST_F(ContactsTest, DestroyedBodyEndsTheContactsOfItsColliderInEitherOrder) {
    // Which goes first on removal, the body (taking the collider's shape with it) or the
    // collider, follows the order of the components; the zone hears the end either way.
    for (bool bodyFirst : {true, false}) {
        Heard().clear();
        const std::string name = bodyFirst ? "bodyFirst" : "colliderFirst";
        GameObject* go = world.CreateObject(name);
        go->transform().SetPosition({3, 0, 0});
        if (bodyFirst) go->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        go->AddComponent<CircleCollider2D>()->radius = 0.25f;
        if (!bodyFirst) go->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        RunFrames(world, 3);
        world.Destroy(go);
        RunFrames(world, 1);
        EXPECT_EQ(Heard(), (Log{"zone:triggerEnter:" + name, "zone:triggerExit:" + name})) << name;
    }
}

TEST_F(ContactsTest, SwitchingASideOffEndsTheContact) {
    ballLog->onEnter = [&](Collider2D& other) { other.gameObject()->SetActive(false); };
    RunSeconds(world, 0.8f);
    // The ball joined the physics world first, so it hears first; the zone is inactive by its
    // turn and hears nothing. The end of the contact is heard after the next step.
    EXPECT_EQ(Heard(), (Log{"ball:triggerEnter:zone", "ball:triggerExit:zone"}));
}

TEST_F(ContactsTest, CollisionsBetweenSolidColliders) {
    zone->GetComponent<Collider2D>()->isTrigger = false;  // now a wall
    RunSeconds(world, 0.8f);
    EXPECT_EQ(ballLog->log, (Log{"collisionEnter:zone"}));
    EXPECT_EQ(zoneLog->log, (Log{"collisionEnter:ball"}));
    EXPECT_LT(ball->transform().position().x, 2.5f);  // stopped by the wall
    ball->transform().SetPosition({-3, 0, 0});
    RunSeconds(world, 0.1f);
    EXPECT_EQ(ballLog->log, (Log{"collisionEnter:zone", "collisionExit:zone"}));
}

TEST_F(ContactsTest, ListenerOnTheBodyHearsItsChildsCollider) {
    GameObject* child = world.CreateObject("sensor", &ball->transform());
    child->transform().SetLocalPosition({0, 5, 0});
    child->AddComponent<CircleCollider2D>()->radius = 0.25f;
    auto* childLog = child->AddComponent<ContactLog>();
    Box(world, "high", {3, 5, 0}, {1, 1})->GetComponent<Collider2D>()->isTrigger = true;
    RunSeconds(world, 0.7f);
    EXPECT_EQ(childLog->log, (Log{"triggerEnter:high"}));
    EXPECT_EQ(ballLog->log, (Log{"triggerEnter:zone", "triggerEnter:high"}));
}

TEST_F(ContactsTest, DisabledListenerHearsNothing) {
    zoneLog->SetEnabled(false);
    RunSeconds(world, 1.2f);
    EXPECT_TRUE(zoneLog->log.empty());
    EXPECT_EQ(ballLog->log.size(), 2u);
}

}  // namespace
