// The waypoint mover: its speeds and their phases, the difficulty as a multiplier, crawling
// over waypoints, retargeting on the target's tag, and what it does with no waypoint at all.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/circle_collider_2d.h"
#include "game/core/game_state.h"
#include "game/input/letter_ai_movement_script.h"
#include "support/trace_capture.h"

using game::LetterAIMovementScript;

namespace {

constexpr int kWaypointLayer = 11;
// The speeds expected below are worked out with this step; the 0.4 s gentle phase lasts 20 of
// them.
constexpr float kStep = 0.02f;

// Most tests drive the mover by calling FixedUpdate directly, so they know exactly how many steps
// it has taken. Waypoints are children of the holder, in order of creation, which lets a test name
// one by its child index.
class LetterMoverTest : public ::testing::Test {
protected:
    LetterMoverTest() {
        // A fixed seed makes the random choice of targets the same on each run.
        engine::Random::Seed(5);
        state = world.CreateObject("GameState")->AddComponent<game::GameState>();
        holder = world.CreateObject("Waypoints");
    }

    engine::GameObject* Waypoint(engine::Vec3 at, const std::string& tag,
                                 const char* name = "Waypoint_AI_letter", float radius = 0.3f) {
        engine::GameObject* w = world.CreateObject(name, &holder->transform());
        w->transform().SetPosition(at);
        w->SetLayer(kWaypointLayer);
        w->SetTag(tag);
        w->AddComponent<engine::CircleCollider2D>()->radius = radius;
        return w;
    }
    // A mover at `at`, started (its first frame run) but not yet switched on.
    LetterAIMovementScript* Mover(engine::Vec3 at) {
        engine::GameObject* balloon = world.CreateObject("Balloon");
        balloon->transform().SetPosition(at);
        auto* mover = balloon->AddComponent<LetterAIMovementScript>();
        // The holder must be set, and the waypoints must exist, before the frame below, because
        // the mover gathers its list and draws its first target then.
        mover->waypointsHolder = &holder->transform();
        world.Frame(1.0f / 60);
        return mover;
    }
    static void Steps(LetterAIMovementScript* mover, int n) {
        for (int i = 0; i < n; ++i) mover->FixedUpdate();
    }

    testing_support::TraceCapture trace;
    engine::World world;
    game::GameState* state = nullptr;
    engine::GameObject* holder = nullptr;
};

TEST_F(LetterMoverTest, FirstFrameSetsTheGamesPaceAndTheDifficultyAndDrawsATarget) {
    engine::GameObject* only = Waypoint({5, 5, 0}, "A");
    state->levelDificculty = 3;
    engine::GameObject* balloon = world.CreateObject("Balloon");
    auto* mover = balloon->AddComponent<LetterAIMovementScript>();
    mover->waypointsHolder = &holder->transform();
    // Values set here must not survive the first frame: the mover replaces the speeds with its own
    // and resets currentSpeed to 0.
    mover->defaultSpeed = 9;
    mover->maxSpeed = 9;
    mover->currentSpeed = 4;
    world.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(mover->defaultSpeed, 0.72f);
    EXPECT_FLOAT_EQ(mover->maxSpeed, 1.44f);
    EXPECT_FLOAT_EQ(mover->minSpeed, 0.2376f);
    EXPECT_FLOAT_EQ(mover->maxAcceleration, 1.3f);
    EXPECT_EQ(mover->currentSpeed, 0);
    EXPECT_EQ(mover->DefaultMovementSpeedLevel, 3);
    EXPECT_EQ(mover->tarGO.get(), only);
    EXPECT_FLOAT_EQ(mover->_timer, 0.4f);
    EXPECT_EQ(mover->transform().position(), (engine::Vec3{})) << "still switched off";
}

TEST_F(LetterMoverTest, SpeedRisesGentlyForAMomentThenFullyAndCruisesTimesTheDifficulty) {
    const struct { int difficulty; } cases[] = {{1}, {2}, {3}};
    for (const auto& c : cases) {
        state->levelDificculty = c.difficulty;
        // The target is far enough never to be reached: even at difficulty 3 the mover covers
        // about 2.16 units a second, under 24 units in the 11 seconds of steps below.
        Waypoint({200, 0, 0}, "Far");
        auto* mover = Mover({0, 0, 0});
        mover->Active = true;
        const float k = static_cast<float>(c.difficulty);
        Steps(mover, 1);
        // Speed() includes the difficulty while currentSpeed does not, which is why k appears here
        // but not in the two checks of currentSpeed.
        EXPECT_FLOAT_EQ(mover->Speed(), 0.2376f * k) << "raised to the crawl at once";
        Steps(mover, 9);
        // Half of 1.3 over a 0.02 step adds 0.013, so nine steps after the first give 0.2376 +
        // 0.117 = 0.3546.
        EXPECT_NEAR(mover->currentSpeed, 0.2376f + 9 * 0.5f * 1.3f * kStep, 1e-4) << "half the acceleration";
        Steps(mover, 15);
        // Steps 2 to 19 gentle, 20 to 25 full (a step's worth of slack for where 0.4 s falls).
        EXPECT_NEAR(mover->currentSpeed, 0.2376f + 18 * 0.5f * 1.3f * kStep + 6 * 1.3f * kStep, 0.014f)
            << "full acceleration once 0.4 s are over";
        // From about 0.63, full acceleration adds 0.026 a step, so cruising speed is reached in
        // about four steps; the rest let it settle before measuring.
        Steps(mover, 25);
        float lo = 10, hi = 0;
        engine::Vec3 before = mover->transform().position();
        for (int i = 0; i < 500; ++i) {
            Steps(mover, 1);
            lo = std::min(lo, mover->Speed());
            hi = std::max(hi, mover->Speed());
            const engine::Vec3 at = mover->transform().position();
            EXPECT_NEAR(at.x - before.x, mover->Speed() * kStep, 1e-4);
            EXPECT_NEAR(at.y, 0, 1e-5) << "straight at the target";
            before = at;
        }
        // The speed may waver about 0.72 by roughly one full step of acceleration, 0.026, which
        // the margin of 0.03 just covers; both extremes are scaled by the difficulty.
        EXPECT_NEAR(lo, 0.72f * k, 0.03f * k) << c.difficulty;
        EXPECT_NEAR(hi, 0.72f * k, 0.03f * k) << c.difficulty;
        EXPECT_LE(hi, 1.44f * k);
        engine::Destroy(mover->gameObject());
        for (engine::Transform* w : holder->transform().children()) engine::Destroy(w->gameObject());
        // This frame clears away the destroyed mover and waypoints, so the next case starts with
        // an empty holder.
        world.Frame(1.0f / 60);
    }
}

TEST_F(LetterMoverTest, OverAnyWaypointOnTheLayerItCrawls) {
    const struct {
        const char* what;
        const char* name;
        int layer;
        bool crawls;
    } cases[] = {
        {"a waypoint", "Waypoint_AI_letter", kWaypointLayer, true},
        {"another object on the waypoint layer", "Decoy", kWaypointLayer, true},
        {"a waypoint on another layer", "Waypoint_AI_letter", 0, false},
    };
    for (const auto& c : cases) {
        state->levelDificculty = 2;
        Waypoint({50, 0, 0}, "Far");
        // With a radius of 1 the mover stays over this object for the whole case: 30 steps at the
        // crawl of 0.4752 cover only about 0.29 units.
        engine::GameObject* under = Waypoint({0, 0, 0}, "Under", c.name, 1.0f);
        under->SetLayer(c.layer);
        auto* mover = Mover({0, 0, 0});
        mover->Active = true;
        // The first frame may have drawn the object underfoot, so the target is set to the far
        // waypoint, created first and therefore child 0.
        mover->tarGO = holder->transform().GetChild(0)->gameObject();
        Steps(mover, 30);
        if (c.crawls) {
            EXPECT_FLOAT_EQ(mover->Speed(), 0.2376f * 2) << c.what;
            // The countdown of the gentle phase stays full while the mover is over a waypoint, so
            // leaving one starts with gentle acceleration again.
            EXPECT_FLOAT_EQ(mover->_timer, 0.4f) << c.what;
        } else {
            // Without the crawl, 30 steps are enough to reach cruising speed, about 1.44 at this
            // difficulty, far above the 0.5752 asked for.
            EXPECT_GT(mover->Speed(), 0.2376f * 2 + 0.1f) << c.what;
        }
        engine::Destroy(mover->gameObject());
        for (engine::Transform* w : holder->transform().children()) engine::Destroy(w->gameObject());
        world.Frame(1.0f / 60);
    }
}

TEST_F(LetterMoverTest, StandingOnAWaypointWithTheTargetsTagDrawsANewTargetThatStep) {
    const struct {
        const char* what;
        const char* tagUnder;
        bool underIsTarget;
        bool draws;
    } cases[] = {
        {"on the target itself", "A", true, true},
        {"on another waypoint with the target's tag", "A", false, true},
        {"on a waypoint with another tag", "B", false, false},
    };
    for (const auto& c : cases) {
        engine::GameObject* far = Waypoint({6, 0, 0}, "A");
        engine::GameObject* under = Waypoint({0, 0, 0}, c.tagUnder);
        auto* mover = Mover({0, 0, 0});
        std::set<engine::GameObject*> chosen;
        for (uint64_t seed = 1; seed <= 16; ++seed) {
            // Set anew for each seed, since the step before may have drawn another target.
            mover->tarGO = c.underIsTarget ? under : far;
            engine::Random::Seed(seed);
            // The test makes the draw itself, then seeds again so that the mover's draw gives the
            // same number. The range yields 0 or 1, the child indices of far and under; another
            // random call in the step before the draw would break the match.
            const int expected = engine::Random::Range(0, 2);
            engine::Random::Seed(seed);
            mover->Active = true;
            Steps(mover, 1);
            engine::GameObject* drawn = holder->transform().GetChild(expected)->gameObject();
            if (c.draws) {
                EXPECT_EQ(mover->tarGO.get(), drawn) << c.what << " seed " << seed;
            }
            chosen.insert(mover->tarGO.get());
        }
        if (c.draws) {
            // Both waypoints turning up over 16 seeds shows that the current target is not left
            // out of the draw.
            EXPECT_EQ(chosen.size(), 2u) << c.what << ": the draw may give either, the same one included";
        } else {
            // With a different tag underfoot the target has to stay far for all the seeds.
            EXPECT_EQ(chosen, std::set<engine::GameObject*>{far}) << c.what;
        }
        engine::Destroy(mover->gameObject());
        engine::Destroy(far);
        engine::Destroy(under);
        world.Frame(1.0f / 60);
    }
}

TEST_F(LetterMoverTest, OnlyWaypointsOfTheRightNameAndActiveOnesAreTargets) {
    engine::GameObject* named = Waypoint({5, 5, 0}, "A");
    Waypoint({-5, 5, 0}, "B", "Decoy");
    Waypoint({5, -5, 0}, "C")->SetActive(false);
    // A waypoint nested below another one, not a direct child of the holder, must be found as
    // well. With the decoy and the inactive one left out, two remain.
    engine::GameObject* nested = world.CreateObject("Waypoint_AI_letter", &named->transform());
    auto* mover = Mover({0, 0, 0});
    ASSERT_EQ(mover->waypointsTransformList.size(), 2u);
    std::set<engine::GameObject*> chosen;
    // Forty draws between two targets make it practically certain that both appear, and the fixed
    // seed keeps the outcome repeatable.
    for (int i = 0; i < 40; ++i) {
        mover->GenerateRandomWaypoint();
        chosen.insert(mover->tarGO.get());
    }
    EXPECT_EQ(chosen, (std::set<engine::GameObject*>{named, nested}));
}

TEST_F(LetterMoverTest, SwitchedOffItNeitherMovesNorCountsDown) {
    Waypoint({5, 0, 0}, "A");
    auto* mover = Mover({0, 0, 0});
    // Whole frames are run here instead of Steps, so the physics loop calls the mover as it does
    // in the game.
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60);
    EXPECT_EQ(mover->transform().position(), (engine::Vec3{}));
    EXPECT_FLOAT_EQ(mover->_timer, 0.4f);
    mover->Active = true;
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60);
    EXPECT_GT(mover->transform().position().x, 0.2f) << "the physics steps drive it once on";
    // One second is longer than the 0.4 s countdown, which must end at exactly 0 and not run below
    // it.
    EXPECT_EQ(mover->_timer, 0);
}

TEST_F(LetterMoverTest, WithoutWaypointsItStaysPutAndSaysSo) {
    auto* mover = Mover({1, 2, 0});
    mover->Active = true;
    Steps(mover, 50);
    // With no target the mover must also survive the steps above, not just stay in place.
    EXPECT_FALSE(mover->tarGO);
    EXPECT_EQ(mover->transform().position(), (engine::Vec3{1, 2, 0}));
    EXPECT_TRUE(trace.Logged("warning", "finds no Waypoint_AI_letter"));
}

TEST_F(LetterMoverTest, WithoutAHolderItLooksThroughTheWholeScene) {
    engine::GameObject* loose = world.CreateObject("Waypoint_AI_letter");
    loose->transform().SetPosition({3, 0, 0});
    engine::GameObject* balloon = world.CreateObject("Balloon");
    auto* mover = balloon->AddComponent<LetterAIMovementScript>();
    // No holder is set, so the list has to come from the scene's objects; this waypoint is a root.
    world.Frame(1.0f / 60);
    ASSERT_EQ(mover->waypointsTransformList.size(), 1u);
    EXPECT_EQ(mover->tarGO.get(), loose);
}

}  // namespace
