/*
 * Follows a shot frame by frame as it steers toward a target point and then stops steering for
 * good. Shot builds the object with its start, rotation and target, and the tests step the world
 * and read the transform, currentSpeed and stopRotation between frames. Coming within 0.3 of the
 * target sets stopRotation, after which the heading is fixed while the shot flies on.
 */
#include "game/effects/tint_script.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "support/recorder.h"

using namespace engine;
using testing_support::RunFrames;

namespace {

// The target is set before a frame has run, so the shot never steers by a default one. The world
// owns the result, which is valid only while that world lives.
game::TintScript* Shot(World& world, Vec3 at, float rotation, Vec3 target) {
    GameObject* go = world.CreateObject("Tint");
    go->transform().SetPosition(at);
    go->transform().SetRotation(rotation);
    auto* tint = go->AddComponent<game::TintScript>();
    tint->targetVector = target;
    return tint;
}

}  // namespace

TEST(TintScriptTest, AShotStartingWithinReachOfItsTargetNeverTurns) {
    struct Case {
        Vec3 offset;  // from the target
        float rotation;
    } cases[] = {
        {{0, 0, 0}, 0},
        {{0.2f, -0.1f, 0}, 45},
        {{-0.29f, 0, 0}, -120},  // just inside the 0.3 reach
        {{0, 0.25f, 0}, 180},
    };
    for (const Case& c : cases) {
        World world;
        const Vec3 target{1, 2, 0};
        game::TintScript* tint = Shot(world, target + c.offset, c.rotation, target);
        Transform& t = tint->transform();
        // Taken before the first frame, as this is the heading the whole flight is measured
        // against.
        const Vec3 heading = t.up();
        const Vec3 start = t.position();
        float travelled = 0;
        for (int frame = 0; frame < 90; ++frame) {
            const Vec3 before = t.position();
            RunFrames(world, 1);
            // Each frame covers twice the speed, straight along the first heading.
            const float step = Vec3::Distance(before, t.position());
            EXPECT_NEAR(step, 2 * tint->currentSpeed / 60.0f, 1e-4f) << "frame " << frame;
            travelled += step;
        }
        EXPECT_NEAR(t.rotation(), c.rotation, 1e-3f) << c.rotation;
        EXPECT_TRUE(tint->stopRotation);
        const Vec3 moved = t.position() - start;
        // The cross product of path and heading is the sideways drift, and zero means none.
        EXPECT_NEAR(moved.x * heading.y - moved.y * heading.x, 0, 1e-3f) << "stays on its heading";
        EXPECT_NEAR(moved.Length(), travelled, 1e-3f);
        EXPECT_GT(travelled, 3.0f);  // about 1.5 s at speeds from 1 to 4
    }
}

TEST(TintScriptTest, AFarShotTurnsOntoItsTargetThenFliesStraightForGood) {
    World world;
    // Pointing to the right, the target straight above.
    game::TintScript* tint = Shot(world, {0, -4, 0}, -90, {0, 4, 0});
    Transform& t = tint->transform();
    int frames = 0;
    // Stops after 10 s if the shot circles its target without reaching it.
    while (!tint->stopRotation && frames < 600) {
        RunFrames(world, 1);
        ++frames;
        EXPECT_GE(tint->currentSpeed, tint->minSpeed);
        EXPECT_LE(tint->currentSpeed, tint->maxSpeed);
    }
    ASSERT_TRUE(tint->stopRotation) << "it reaches its target";
    EXPECT_NE(t.rotation(), -90.0f);
    const float heading = t.rotation();
    // Two seconds at twice the lowest speed of 1 cover 4 units, so even a shot that stopped
    // turning 0.3 short ends more than 2 past the target.
    RunFrames(world, 120);
    EXPECT_FLOAT_EQ(t.rotation(), heading);
    EXPECT_TRUE(tint->stopRotation);
    EXPECT_GT(Vec3::Distance(t.position(), {0, 4, 0}), 2.0f) << "it has flown on past the target";
}

TEST(TintScriptTest, TheTargetPointLiesInThePlane) {
    World world;
    game::TintScript* tint = Shot(world, {0, 0, 0}, 0, {3, 4, -7});
    RunFrames(world, 1);
    EXPECT_EQ(tint->targetWorldPos, Vec3(3, 4, 0));
}
