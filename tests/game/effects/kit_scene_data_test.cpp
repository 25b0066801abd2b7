// The flying balloon, tint shot, powers and particle force as scene data names and fills them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/instantiate.h"
#include "engine/data/json_fields.h"
#include "engine/data/prefab.h"
#include "engine/particles/register_particle_types.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/register_physics_types.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/runtime/render_module.h"
#include "game/balloons/baloon_flying_script.h"
#include "game/effects/custom_force.h"
#include "game/effects/speccial_power_script2.h"
#include "game/effects/tint_script.h"
#include "game/game.h"
#include "support/temp_folder.h"

using namespace engine;

namespace {

// Takes components the way scene data does: JSON is written as a prefab, loaded and instantiated,
// and the resulting fields are compared. The folder is declared before the world, so it is still
// there while the world is torn down.
class KitSceneDataTest : public ::testing::Test {
protected:
    KitSceneDataTest() {
        // The JSON names component types by string, so the loader and the types are registered
        // before a test makes its first prefab.
        Prefab::RegisterLoader();
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        RegisterParticleTypes();
        game::RegisterAll();
        Assets::SetRoot(assets.path());
        Assets::ClearCache();
    }
    // Each call overwrites the same file, so the cache is cleared every time. Otherwise a second
    // call in one test could get the first call's template. A null result is reported here but
    // still returned, because ASSERT_NE cannot be used in a function that returns a value.
    GameObject* Make(const std::string& json) {
        assets.Write("prefabs/Thing.json", json);
        Assets::ClearCache();
        GameObject* made = Instantiate(AssetRef<Prefab>("prefabs/Thing.json"));
        EXPECT_NE(made, nullptr);
        return made;
    }

    testing_support::TempFolder assets;
    World world;
};

}  // namespace

TEST_F(KitSceneDataTest, EveryTypeIsKnownByItsName) {
    // These spellings are what the data contains, so a type renamed in code must still register
    // under the string listed here.
    for (const char* name :
         {"BaloonFlyingScript", "TintScript", "SpeccialPowerScript", "SpeccialPowerScript2", "CustomForce"})
        EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
    // Operations are looked up by string too, so their names are as fixed as those of the types.
    EXPECT_NE(ComponentRegistry::Find("BaloonFlyingScript")->FindOperation("ResetZeroPoint"), nullptr);
    EXPECT_NE(ComponentRegistry::Find("SpeccialPowerScript2")->FindOperation("ActivateStar"), nullptr);
}

TEST_F(KitSceneDataTest, AFlyingBalloonTemplateKeepsItsFieldsAndItsOwnHinge) {
    GameObject* b = Make(R"({"name": "Balloon", "components": [
        {"type": "Rigidbody2D"},
        {"type": "HingeJoint2D"},
        {"type": "BaloonFlyingScript", "fields": {"activated": true, "force": 500}}]})");
    ASSERT_NE(b, nullptr);
    auto* script = b->GetComponent<game::BaloonFlyingScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(script->activated);
    EXPECT_EQ(script->force, 500.0f);
    // The template leaves this field out, so it keeps the component's default.
    EXPECT_EQ(script->currentSpeed, 20.0f);
    // The template gives no joint or rb, so both links are checked only after a frame has run.
    world.Frame(1 / 60.0f);  // its first frame finds its own body and hinge
    ASSERT_TRUE(script->joint);
    EXPECT_EQ(script->joint.get(), b->GetComponent<HingeJoint2D>());
    EXPECT_TRUE(script->joint->enabled());
    EXPECT_EQ(script->rb.get(), b->GetComponent<Rigidbody2D>());
    const nlohmann::json fields = DumpFields(*script);
    // Only the presence of these names is required; further fields would not fail the test.
    for (const char* f : {"activated", "dragging", "disconectionInProcess", "zeroPoint", "currentSpeed",
                          "force", "joint", "rb"})
        EXPECT_TRUE(fields.contains(f)) << f;
}

TEST_F(KitSceneDataTest, TintShotsPowersAndForcesFromData) {
    GameObject* tint = Make(R"({"name": "Tint", "components": [
        {"type": "TintScript", "fields": {"targetVector": [1, 2, 3], "defaultSpeed": 6}}]})");
    auto* shot = tint->GetComponent<game::TintScript>();
    EXPECT_EQ(shot->targetVector, Vec3(1, 2, 3));
    EXPECT_EQ(shot->defaultSpeed, 6.0f);
    // Not given in the JSON, so this is the default, while the two fields above come from the
    // data.
    EXPECT_EQ(shot->maxSpeed, 8.0f);
    // An exact count, so adding or dropping a serialized field fails here until the number is
    // updated.
    EXPECT_EQ(DumpFields(*shot).size(), 10u);
    GameObject* sparks = Make(R"({"name": "Sparks", "components": [
        {"type": "ParticleSystem"}, {"type": "CustomForce", "fields": {"velocity": [0.5, -1]}}]})");
    // A two-number array fills a Vec2. Both values are exact in binary, so plain equality works.
    EXPECT_EQ(sparks->GetComponent<game::CustomForce>()->velocity, Vec2(0.5f, -1));
    // With no fields entry at all, the component must still be created.
    GameObject* star = Make(R"({"name": "Star", "components": [{"type": "SpeccialPowerScript2"}]})");
    EXPECT_NE(star->GetComponent<game::SpeccialPowerScript2>(), nullptr);
}
