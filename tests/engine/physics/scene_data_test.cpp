// The physics components made from template files and changed through their bound fields, the
// way scene data and the control protocol's `set` reach them.
#include <gtest/gtest.h>


#include "engine/data/instantiate.h"
#include "engine/data/json_fields.h"
#include "engine/data/prefab.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/register_physics_types.h"
#include "physics_scene.h"
#include "support/temp_assets.h"
#include "support/status_assert.h"

using namespace engine;
using namespace physics_test;
using nlohmann::json;

namespace {

class PhysicsSceneDataTest : public ::testing::Test {
protected:
    // Templates name their components by type string, so the types and the loader are registered
    // before a test loads one. This runs before each test, so both calls must tolerate being
    // repeated.
    void SetUp() override {
        RegisterPhysicsTypes();
        Prefab::RegisterLoader();
    }
    std::shared_ptr<Prefab> Write(const std::string& name, const std::string& text) {
        assets.Write("prefabs/" + name, text);
        return Assets::Load<Prefab>("prefabs/" + name);
    }

    // Declared before world, so that the world and its objects are destroyed first, while the
    // assets still exist.
    testing_support::TempAssets assets;
    World world;
};

TEST_F(PhysicsSceneDataTest, TemplateBodyStartsWhereItIsMadeWithItsFields) {
    auto prefab = Write("Rain.json", R"({
      "name": "Rain",
      "components": [
        {"type": "CircleCollider2D", "fields": {"radius": 0.3, "offset": [0, 0.1]}},
        {"type": "Rigidbody2D", "fields": {"gravityScale": 0.5, "mass": 2, "freezeRotation": true}}
      ]})");
    ASSERT_TRUE(prefab);
    GameObject* rain = Instantiate(*prefab, Vec3{3, 4, 0}, 0);
    ASSERT_TRUE(rain);
    auto* rb = rain->GetComponent<Rigidbody2D>();
    // Read before any frame has run: the body must be created at the given position, not at the
    // origin and moved later.
    EXPECT_EQ(rb->position().x, 3);
    EXPECT_EQ(rb->position().y, 4);
    EXPECT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_EQ(rb->mass(), 2);
    // The circle's centre is at 4 + 0.1 and its radius is 0.3, so it covers y from 3.8 to 4.4.
    // Without the offset it would cover 3.7 to 4.3, and both of these checks would fail.
    EXPECT_EQ(Physics2D::OverlapPoint({3, 4.35f}), rain->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({3, 3.75f}), nullptr);  // the offset moved the circle up
    EXPECT_EQ(Physics(world).bodyCount(), 1);
}

TEST_F(PhysicsSceneDataTest, PinInsideATemplateConnectsToItsBody) {
    auto prefab = Write("Train.json", R"({
      "name": "Train",
      "components": [{"type": "Rigidbody2D", "fields": {"bodyType": 1}}],
      "children": [{
        "name": "Balloon", "transform": {"position": [0, -2, 0]},
        "components": [
          {"type": "CircleCollider2D"},
          {"type": "Rigidbody2D"},
          {"type": "HingeJoint2D", "fields": {"connectedBody": {"ref": "Train"}, "anchor": [0, 2]}}
        ]}]})");
    ASSERT_TRUE(prefab);
    GameObject* train = Instantiate(*prefab, Vec3{0, 0, 0}, 0);
    auto* pin = train->Find("Balloon")->GetComponent<HingeJoint2D>();
    ASSERT_TRUE(pin);
    // The reference by object name in the template has to resolve to the Rigidbody2D of the train
    // made here.
    EXPECT_EQ(pin->connectedBody.get(), train->GetComponent<Rigidbody2D>());
    EXPECT_TRUE(pin->isConnected());
    // The balloon's centre is at y = -2 and its anchor is 2 above that, so the pin sits at y = 0,
    // on the train.
    EXPECT_NEAR(pin->connectedAnchorWorld().y, 0, 1e-5f);
    train->transform().SetPosition({3, 0, 0});  // drag the locomotive: the balloon follows
    RunSeconds(world, 2);
    const Vec3 balloon = train->Find("Balloon")->transform().position();
    // The balloon may still be swinging, so only its distance from the pin is fixed; the check
    // uses that and not a position.
    EXPECT_NEAR(Vec2::Distance(balloon.xy(), {3, 0}), 2, 0.05f);
}

TEST_F(PhysicsSceneDataTest, SetFieldReachesTheLiveBody) {
    Rigidbody2D* rb = Ball(world, "ball", {0, 0, 0});
    struct Case {
        const char* field;
        const char* value;
    };
    // Made kinematic first: that stops the body, and the velocity set after it then moves it.
    const Case cases[] = {{"gravityScale", "0"}, {"isKinematic", "true"}, {"velocity", "[2, 0]"}};
    for (const Case& c : cases) ASSERT_TRUE(Succeeded(SetField(*rb, c.field, json::parse(c.value)))) << c.field;
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->velocity().x, 2);
    RunSeconds(world, 1);
    EXPECT_NEAR(rb->transform().position().x, 2, 1e-4f);
    EXPECT_EQ(rb->transform().position().y, 0);

    // The body was made kinematic through the flag alone, yet the dump must show it in both
    // bodyType and isKinematic.
    const json dumped = DumpFields(*rb);
    EXPECT_EQ(dumped["bodyType"], 1);
    EXPECT_EQ(dumped["isKinematic"], true);
    EXPECT_EQ(dumped["velocity"], json::parse("[2,0]"));
    for (const char* field :
         {"mass", "drag", "angularDrag", "freezeRotation", "angularVelocity", "constantForce"}) {
        EXPECT_TRUE(dumped.contains(field)) << field;
    }
    auto* circle = rb->gameObject()->GetComponent<CircleCollider2D>();
    // The whole object is compared, so a missing or an additional field fails as well.
    EXPECT_EQ(DumpFields(*circle), json::parse(R"({"offset":[0,0],"isTrigger":false,"radius":0.5})"));
}

}  // namespace
