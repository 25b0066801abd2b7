// The first seconds of a balloon rain in the real task scene: the balloons come in from above the
// top edge, and should fall into the sky rather than hang in a crowd over the points counters.
#include "level_run.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/balloons/baloon_empty_script.h"

#include <gtest/gtest.h>

#include <algorithm>

using scene_testing::LevelRunSettings;
using scene_testing::LevelSession;

// A rain started as a rocket starts it (balloons for 2 s), watched for its first 3 s. Balloons
// that came in from rest hung in the top of the sky, under the points counters, while the next
// ones arrived: up to 11 at once in its top two units. Falling in at about the pace they keep,
// they pass through it as a stream.
TEST(RainSpreadScene, RainBalloonsComeInFallingAndDoNotCrowdTheTop) {
    LevelRunSettings s;
    s.player = false;
    s.seed = 9;
    LevelSession session(s);
    ASSERT_TRUE(session.RunUntilLevel());
    engine::World& world = session.world();
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    const float top = camera->transform().position().y + camera->orthographicSize;
    world.bus().Post(nullptr, "StartBallonRain", engine::Value(2));
    int most = 0, made = 0;
    const double end = engine::Time::timeAsDouble() + 3;
    while (engine::Time::timeAsDouble() < end) {
        session.Frame();
        int inTheTop = 0;
        const auto balloons = world.FindObjectsOfType<game::BaloonEmptyScript>();
        for (auto* balloon : balloons) {
            const float y = balloon->transform().position().y;
            inTheTop += y < top + 0.9f && y > top - 2.0f;  // any part of it in the top two units
        }
        made = std::max(made, static_cast<int>(balloons.size()));
        most = std::max(most, inTheTop);
    }
    EXPECT_GE(made, 10) << "the rain made too few balloons to judge";
    EXPECT_LE(most, 8) << most << " balloons at once in the top of the sky";
}
