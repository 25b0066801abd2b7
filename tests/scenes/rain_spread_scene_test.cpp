// The first seconds of a balloon rain in the real task scene: the balloons come in from above the
// top edge, and should fall into the sky rather than hang in a crowd over the points counters.
#include "level_run.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/balloons/baloon_empty_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The points counters stand in the top corners, over the sky: at every window shape, from a small
// portrait phone to a wide monitor, no rain balloon comes in under one or passes behind it.
TEST(RainSpreadScene, RainBalloonsKeepClearOfThePointsCountersAtEveryWindowShape) {
    struct Size {
        int width, height;
    } sizes[] = {{540, 960}, {360, 640}, {1280, 720}, {1920, 1080}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        LevelRunSettings s;
        s.player = false;
        s.seed = 9;
        LevelSession session(s);
        ASSERT_TRUE(session.RunUntilLevel());
        engine::World& world = session.world();
        engine::Screen::SetSize(size.width, size.height);
        session.Frame();
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_TRUE(camera);
        std::vector<engine::Rect> counters;
        for (const char* name : {"Canvas/ScorePanel", "Canvas/ExtraPanel"}) {
            engine::GameObject* counter = world.Find(name);
            ASSERT_TRUE(counter) << name;
            counters.push_back(counter->GetComponent<engine::RectTransform>()->ScreenRect());
        }
        world.bus().Post(nullptr, "StartBallonRain", engine::Value(2));
        int made = 0, behind = 0;
        float leftmost = 1e9f, rightmost = -1e9f;
        const double end = engine::Time::timeAsDouble() + 3;
        while (engine::Time::timeAsDouble() < end) {
            session.Frame();
            for (auto* balloon : world.FindObjectsOfType<game::BaloonEmptyScript>()) {
                const engine::Rect b = balloon->GetComponent<engine::SpriteRenderer>()->worldBounds();
                const engine::Vec3 lo = camera->WorldToScreenPoint({b.x, b.y, 0});
                const engine::Vec3 hi = camera->WorldToScreenPoint({b.x + b.width, b.y + b.height, 0});
                const engine::Rect shown{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
                                         std::abs(hi.y - lo.y)};
                leftmost = std::min(leftmost, shown.x);
                rightmost = std::max(rightmost, shown.x + shown.width);
                for (const engine::Rect& c : counters) behind += Overlap(shown, c);
            }
            made = std::max(made, static_cast<int>(world.FindObjectsOfType<game::BaloonEmptyScript>().size()));
        }
        EXPECT_GE(made, 10) << "the rain made too few balloons to judge";
        EXPECT_EQ(behind, 0) << "frames x balloons under a counter";
        // Below the counters the rain spreads over the sky, not as one column down the middle.
        EXPECT_GT(rightmost - leftmost, 0.6f * size.width);
        engine::Screen::SetSize(540, 960);
    }
}
