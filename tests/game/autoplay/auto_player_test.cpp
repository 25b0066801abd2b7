/*
 * Runs the auto player in a small world of fixture scenes and checks which scene player it makes
 * for a loaded scene, that its random choices repeat with the seed, and how its taps are paced.
 * The scene players are made by a factory, out of a test's reach, so they report through static
 * counters that the fixture resets. The tests of scenes and taps configure the auto player first,
 * then load a scene and run frames.
 */
#include "game/autoplay/auto_player.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/input/input_system.h"
#include "engine/physics/register_physics_types.h"
#include "engine/runtime/input_module.h"
#include "engine/runtime/render_module.h"
#include "engine/scenes/scene_manager.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::map<std::string, int>& Steps() {
    static std::map<std::string, int> steps;
    return steps;
}
int& PlayersMade() {
    static int made = 0;
    return made;
}

// Counts its steps under the scene it was made for.
class CountingPlayer final : public game::ScenePlayer {
public:
    explicit CountingPlayer(std::string scene) : scene_(std::move(scene)) { ++PlayersMade(); }
    void Step(game::AutoPlayer& player) override {
        EXPECT_EQ(player.sceneName(), scene_);
        ++Steps()[scene_];
    }

private:
    std::string scene_;
};

class AutoPlayerTest : public ::testing::Test {
protected:
    AutoPlayerTest() {
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterInputTypes();
        engine::Assets::SetRoot(std::string(SKYSUMS_SOURCE_DIR) + "/tests/game/autoplay/fixtures/assets");
        engine::Assets::ClearCache();
        Steps().clear();
        PlayersMade() = 0;
        // The registration is static and is repeated for each test. Only Meadow gets a factory
        // here, so Orchard stays without a player.
        game::AutoPlayer::RegisterScene("Meadow", [] { return std::make_unique<CountingPlayer>("Meadow"); });
    }
    game::AutoPlayer& Player(uint64_t seed = 1) {
        game::AutoPlaySettings settings;
        settings.seed = seed;
        // Configuring the world's auto player again restarts its draws from the seed, which lets a
        // test ask for the same sequence twice.
        game::AutoPlayer& player = world.System<game::AutoPlayer>();
        player.Configure(world, settings);
        return player;
    }
    // A failed ASSERT leaves only this function; the test itself goes on without the scene.
    void Load(const std::string& scene) { ASSERT_TRUE(engine::SceneManager::Of(world).LoadSceneNow(scene)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
    }

    engine::World world;
};

}  // namespace

TEST_F(AutoPlayerTest, EachSceneGetsAFreshPlayerOfItsOwnOrNone) {
    Player();
    Load("Meadow");
    Frames(3);
    Load("Orchard");  // no player for it: the auto player only watches
    Frames(2);
    Load("Meadow");
    Frames(4);
    // Two loads of Meadow make two players, whose 3 and 4 frames add up to 7; Orchard's 2 frames
    // add nothing.
    EXPECT_EQ(PlayersMade(), 2);
    EXPECT_EQ(Steps(), (std::map<std::string, int>{{"Meadow", 7}}));
}

TEST_F(AutoPlayerTest, ChoicesRepeatWithTheSeedAndKeepTheirBounds) {
    auto draws = [](game::AutoPlayer& p) {
        std::vector<float> out;
        for (int i = 0; i < 200; ++i) {
            // The checks let the float range reach its upper end but not the integer one: Range(0,
            // 3) gives 0, 1 or 2.
            const float f = p.Range(0.9f, 2.2f);
            const int n = p.Range(0, 3);
            EXPECT_GE(f, 0.9f);
            EXPECT_LE(f, 2.2f);
            EXPECT_GE(n, 0);
            EXPECT_LT(n, 3);
            out.push_back(f);
            out.push_back(static_cast<float>(n));
        }
        return out;
    };
    const std::vector<float> first = draws(Player(5));
    EXPECT_EQ(draws(Player(5)), first);
    EXPECT_NE(draws(Player(6)), first);

    game::AutoPlayer& p = Player(7);
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(p.Chance(0));
        EXPECT_TRUE(p.Chance(1));
        hits += p.Chance(0.8f) ? 1 : 0;
    }
    // The standard deviation of 1000 draws at 0.8 is about 13 hits, so 60 leaves ample room.
    EXPECT_NEAR(hits, 800, 60);
    EXPECT_EQ(p.Range(4, 4), 4) << "an empty range gives its start";
}

// A finger makes one tap at a time: a press, a release, and a frame off before the next.
TEST_F(AutoPlayerTest, TapsGoThroughTheTapCommandOneAtATime) {
    engine::InstallRenderer(world, engine::RenderSettings{540, 960});
    engine::InstallInput();
    game::AutoPlayer& player = Player();
    Load("Orchard");
    Frames(1);
    EXPECT_TRUE(player.TapWorld({1, 2, 0}));
    EXPECT_FALSE(player.readyToTap());
    EXPECT_FALSE(player.TapWorld({1, 2, 0})) << "still pressing";
    // The tap takes three frames in all: still busy after two, ready after the third.
    Frames(2);
    EXPECT_FALSE(player.readyToTap());
    Frames(1);
    EXPECT_TRUE(player.readyToTap());
    EXPECT_EQ(player.tapsMade(), 1);

    // Without a main camera the world point cannot be pressed: refused, not counted.
    world.Find("Main Camera")->SetActive(false);
    EXPECT_FALSE(player.TapWorld({1, 2, 0}));
    EXPECT_EQ(player.tapsMade(), 1);
    EXPECT_TRUE(player.readyToTap());
}
