// The sand spawner: only fast, long swipes that cross a handle blow a cloud; the swipe's speed
// sets the cloud's density and speed and its direction the cloud's drift; the spawner creeps
// right as the clouds add up and goes away near the right edge.
#include "input_kit_world.h"

#include "engine/core/component_type.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider_2d.h"
#include "game/effects/custom_force.h"
#include "game/input/spawn_by_swipe.h"

using input_testing::InputKitTest;

namespace {

// The cloud template: 20 particles a second at speed 2, each living 1.5 s, turned by 30 degrees.
constexpr const char* kSandTemplate = R"({"name": "Sand", "transform": {"rotation": 30}, "components": [
    {"type": "ParticleSystem", "fields": {"startLifetime": {"min": 1.5, "max": 1.5},
        "startSpeed": {"min": 2, "max": 2}, "emission": {"rateOverTime": 20}}},
    {"type": "CustomForce"}]})";

class SpawnBySwipeTest : public InputKitTest {
protected:
    SpawnBySwipeTest() {
        engine::ComponentRegistry::Register<game::CustomForce>();
        Asset("prefabs/Sand.json", kSandTemplate);
        handle = world.CreateObject("Handle");
        handle->SetTag("handle");
        handle->transform().SetPosition({0, 2, 0});
        handle->AddComponent<engine::BoxCollider2D>()->size = {10, 0.5f};
        spawner = MakeSpawner({-3, -4, 0}, "prefabs/Sand.json");
    }
    game::SpawnBySwipe* MakeSpawner(engine::Vec3 at, const std::string& cloud) {
        engine::GameObject* go = world.CreateObject("Spawner");
        go->transform().SetPosition(at);
        auto* s = go->AddComponent<game::SpawnBySwipe>();
        if (!cloud.empty()) s->objectEffectToSpawn.SetPath(cloud);
        Frames(1);
        return s;
    }
    // The live clouds, oldest first.
    std::vector<engine::GameObject*> Clouds() const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* root : world.roots())
            if (root->name() == "Sand" && !root->destroyPending()) out.push_back(root);
        return out;
    }
    // A swipe from the world's origin (below the handle) of `pixels` over `seconds`.
    void SwipeBy(engine::Vec2 pixels, float seconds, engine::Vec2 fromWorld = {0, 0}) {
        const engine::Vec2 from = ScreenOf(fromWorld);
        Swipe(from, from + pixels, seconds);
    }
    engine::GameObject* handle = nullptr;
    game::SpawnBySwipe* spawner = nullptr;
};

TEST_F(SpawnBySwipeTest, TheFirstFrameTakesTheTemplatesEmissionAndSpeed) {
    EXPECT_FLOAT_EQ(spawner->emissionRateDefault, 20);
    EXPECT_FLOAT_EQ(spawner->startSpeedDefault, 2);
}

TEST_F(SpawnBySwipeTest, TheSwipesSpeedSetsTheCloudsDensityAndSpeed) {
    const struct {
        const char* what;
        float pixels, seconds;
        bool cloud;
        float emission, speed;
    } cases[] = {
        {"500 px/s", 300, 0.6f, false, 0, 0},
        {"550 px/s", 55, 0.1f, false, 0, 0},
        {"fast but only 25 px", 25, 1.0f / 60, false, 0, 0},
        {"fast but exactly 30 px", 30, 1.0f / 60, false, 0, 0},
        {"fast and 31 px", 31, 1.0f / 60, true, 20 * (1 + 5 * (1860 - 600) / 2400.0f), 2 * (1 + 2 * (1860 - 600) / 2400.0f)},
        {"1500 px/s", 300, 0.2f, true, 20 * (1 + 5 * 0.375f), 2 * (1 + 2 * 0.375f)},
        {"3000 px/s", 300, 0.1f, true, 120, 6},
        {"6000 px/s", 600, 0.1f, true, 120, 6},
    };
    for (const auto& c : cases) {
        const size_t before = Clouds().size();
        spawner->particleCounterEmited = 0;
        SwipeBy({0, c.pixels}, c.seconds);
        const auto clouds = Clouds();
        ASSERT_EQ(clouds.size(), before + (c.cloud ? 1 : 0)) << c.what;
        if (!c.cloud) continue;
        const auto* ps = clouds.back()->GetComponent<engine::ParticleSystem>();
        EXPECT_NEAR(ps->emission.rateOverTime, c.emission, 1e-3) << c.what;
        EXPECT_NEAR(ps->startSpeed.max, c.speed, 1e-4) << c.what;
        // Straight up: the cloud drifts up at its own start speed.
        const engine::Vec2 drift = clouds.back()->GetComponent<game::CustomForce>()->velocity;
        EXPECT_NEAR(drift.x, 0, 1e-5) << c.what;
        EXPECT_NEAR(drift.y, c.speed, 1e-4) << c.what;
        EXPECT_NEAR(spawner->particleCounterEmited, c.emission, 1e-3) << c.what;
    }
}

TEST_F(SpawnBySwipeTest, OnlyASwipeAlongWhichAHandleLiesCounts) {
    const struct {
        const char* what;
        engine::Vec2 pixels;
        float seconds;
        engine::Vec2 fromWorld;
        bool cloud;
    } cases[] = {
        {"sideways, missing the handle", {300, 0}, 0.1f, {0, 0}, false},
        {"down, away from it", {0, -300}, 0.1f, {0, 0}, false},
        {"up from above it", {0, 300}, 0.1f, {0, 3}, false},
        {"up, ending short of it: the ray runs on", {0, 40}, 0.05f, {0, 0}, true},
        {"slanting up across it", {200, 200}, 0.1f, {0, 0}, true},
    };
    for (const auto& c : cases) {
        const size_t before = Clouds().size();
        SwipeBy(c.pixels, c.seconds, c.fromWorld);
        EXPECT_EQ(Clouds().size(), before + (c.cloud ? 1 : 0)) << c.what;
    }
    // Across an object that is no handle.
    handle->SetTag("Untagged");
    SwipeBy({0, 300}, 0.1f);
    EXPECT_EQ(Clouds().size(), 2u);
}

TEST_F(SpawnBySwipeTest, ACloudStartsAtTheSpawnerTurnedLikeItsTemplateAndLivesTwiceItsLifetime) {
    SwipeBy({300, 300}, 0.1f);
    const auto clouds = Clouds();
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_EQ(clouds[0]->transform().position(), (engine::Vec3{-3, -4, 0}));
    EXPECT_FLOAT_EQ(clouds[0]->transform().rotation(), 30);
    const engine::Vec2 drift = clouds[0]->GetComponent<game::CustomForce>()->velocity;
    EXPECT_NEAR(drift.x, 6 / std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(drift.y, 6 / std::sqrt(2.0f), 1e-4);
    const engine::Ref<engine::GameObject> cloud = clouds[0];
    Frames(178);  // 3 s after it was made, less the lift's frame and one more
    EXPECT_TRUE(cloud);
    Frames(2);
    EXPECT_FALSE(cloud);
}

TEST_F(SpawnBySwipeTest, TheSpawnerStepsRightOnceTheEmissionPassesItsMarkAndLeavesNearTheEdge) {
    // Each 3000 px/s cloud emits 120 a second: more than the mark of 100.
    const float expectedX[] = {-3, -2.8f, -2.6f};
    for (float x : expectedX) {
        SwipeBy({0, 300}, 0.1f);
        EXPECT_NEAR(Clouds().back()->transform().position().x, x, 1e-5);
        EXPECT_NEAR(spawner->transform().position().x, x, 1e-5);
    }
    // Half-width 4.5: past 0.9 of it, the next qualifying swipe removes the spawner, no cloud.
    spawner->transform().SetPosition({4.06f, -4, 0});
    const size_t clouds = Clouds().size();
    const engine::Ref<engine::GameObject> spawnerObject = spawner->gameObject();
    SwipeBy({0, 300}, 0.5f);  // too slow: nothing happens, not even the removal
    EXPECT_TRUE(spawnerObject);
    SwipeBy({0, 300}, 0.1f);
    Frames(1);
    EXPECT_FALSE(spawnerObject);
    EXPECT_EQ(Clouds().size(), clouds);
}

TEST_F(SpawnBySwipeTest, WithoutATemplateItSaysSoAndASwipeMakesNothing) {
    trace.Clear();
    game::SpawnBySwipe* bare = MakeSpawner({0, -4, 0}, "");
    EXPECT_TRUE(trace.Logged("error", "objectEffectToSpawn is not set"));
    spawner->gameObject()->SetActive(false);
    SwipeBy({0, 300}, 0.1f);
    EXPECT_TRUE(Clouds().empty());
    EXPECT_FLOAT_EQ(bare->particleCounterEmited, 0);
}

}  // namespace
