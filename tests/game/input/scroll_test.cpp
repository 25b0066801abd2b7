// The endless strip: it slides along x with game time and jumps back by its tile size.
#include "engine/core/world.h"

#include "engine/core/time.h"
#include "game/input/scroll.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The strip's position is checked against where it started after frames of a sixtieth of a second.
// The first test works out the offset itself from engine::Time; the second leaves tileSizeZ
// untouched and compares exactly.
TEST(ScrollRule, TheOffsetIsGameTimeTimesSpeedWrappedIntoOneTile) {
    engine::World world;
    engine::GameObject* strip = world.CreateObject("Strip");
    strip->transform().SetPosition({-2, 3, 1});
    auto* s = strip->AddComponent<game::scroll>();
    s->scrollSpeed = 1.5f;
    s->tileSizeZ = 4;
    world.Frame(1.0f / 60);
    EXPECT_EQ(s->startPosition, (engine::Vec3{-2, 3, 1}));
    for (int frame = 0; frame < 300; ++frame) {
        world.Frame(1.0f / 60);
        // At 3 s the product is 4.5, so the offset is 0.5 and x is -1.5. The 300 frames cover 7.5
        // units, so a jump back falls within the run.
        const float expectedOffset = std::fmod(engine::Time::time() * 1.5f, 4.0f);
        const engine::Vec3 p = strip->transform().position();
        ASSERT_NEAR(p.x, -2 + expectedOffset, 1e-4) << "at " << engine::Time::time() << " s";
        ASSERT_GE(p.x, -2.0f);
        ASSERT_LE(p.x, 2.0f);
        ASSERT_EQ(p.y, 3);
        ASSERT_EQ(p.z, 1);
    }
}

TEST(ScrollRule, ATileSizeOfZeroKeepsTheStripWhereItStarted) {
    engine::World world;
    engine::GameObject* strip = world.CreateObject("Strip");
    strip->transform().SetPosition({1, 1, 0});
    auto* s = strip->AddComponent<game::scroll>();
    s->scrollSpeed = 3;
    for (int frame = 0; frame < 30; ++frame) world.Frame(1.0f / 60);
    // A bare fmod by 0 gives NaN, which equals nothing and would fail here.
    EXPECT_EQ(strip->transform().position(), (engine::Vec3{1, 1, 0}));
}

}  // namespace
