// The camera zoom: two fingers change the size by their change of distance, keys by a step per
// frame, the size always ends between 4 and 8 and the game state's ScreenSize follows it.
#include "input_kit_world.h"

#include "engine/input/input.h"
#include "game/input/pinch_zoom.h"

#include <cmath>
#include <limits>

using input_testing::InputKitTest;

namespace {

class PinchZoomTest : public InputKitTest {
protected:
    PinchZoomTest() {
        zoom = camera->gameObject()->AddComponent<game::PinchZoom>();
        Frames(1);
    }
    // Two fingers land `gap` pixels apart about the screen's centre, and on the next frame
    // move to `gapAfter` apart.
    void Pinch(float gap, float gapAfter) {
        Down(0, {270 - gap / 2, 480});
        Down(1, {270 + gap / 2, 480});
        Frames(1);
        Move(0, {270 - gapAfter / 2, 480});
        Move(1, {270 + gapAfter / 2, 480});
        Frames(1);
    }
    void Lift() {
        Up(0, engine::Input::GetTouch(0).position);
        Up(1, engine::Input::GetTouch(1).position);
        Frames(2);
    }
    game::PinchZoom* zoom = nullptr;
};

TEST_F(PinchZoomTest, APinchChangesTheSizeByHalfItsPixelsWithinFourToEight) {
    const struct {
        float start, gap, gapAfter, expected;
    } cases[] = {
        {6, 100, 110, 4},    // apart by 10: 6 - 5 = 1, clamped to 4
        {6, 100, 104, 4},    // apart by 4: exactly 4
        {6, 100, 102, 5},    // apart by 2
        {6, 100, 98, 7},     // closed by 2
        {6, 200, 150, 8},    // closed by 50: 31, clamped to 8
        {6, 100, 100, 6},    // still
        {6, 100, 112, 4},    // to exactly 0 on the way: still 4
    };
    for (const auto& c : cases) {
        camera->orthographicSize = c.start;
        Pinch(c.gap, c.gapAfter);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.expected) << c.gap << " -> " << c.gapAfter;
        EXPECT_FLOAT_EQ(state->ScreenSize, c.expected);
        Lift();
    }
}

TEST_F(PinchZoomTest, OneOrThreeFingersDoNotZoom) {
    camera->orthographicSize = 6;
    state->ScreenSize = 6;
    Down(0, {100, 480});
    Frames(1);
    Move(0, {200, 480});
    Frames(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6);
    Down(1, {300, 480});
    Down(2, {400, 480});
    Frames(1);
    Move(1, {500, 480});
    Frames(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6);
    EXPECT_FLOAT_EQ(state->ScreenSize, 6);
}

TEST_F(PinchZoomTest, HeldKeypadKeysStepTheSizeEachFrame) {
    camera->orthographicSize = 6;
    engine::Input::FeedKey("Keypad +", true);
    Frames(4);  // 4 frames of -0.075
    EXPECT_NEAR(camera->orthographicSize, 5.7f, 1e-5);
    EXPECT_NEAR(state->ScreenSize, 5.7f, 1e-5);
    Frames(40);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4);
    engine::Input::FeedKey("Keypad +", false);
    engine::Input::FeedKey("Keypad -", true);
    Frames(5);  // 5 frames of +0.2
    EXPECT_NEAR(camera->orthographicSize, 5, 1e-5);
    Frames(30);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
    // Both held: plus wins.
    engine::Input::FeedKey("Keypad +", true);
    Frames(2);
    EXPECT_NEAR(camera->orthographicSize, 7.85f, 1e-5);
}

// Scene data may give a zoom speed or a camera size that is no number at all; the camera must
// still end with a size it can draw with, so the screen maps to the world and back.
TEST_F(PinchZoomTest, ASizeOfZeroOrNoNumberNeverReachesTheCamera) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        float start, speed, gap, gapAfter, expected;
    } cases[] = {
        {"camera at size 0, still fingers", 0, 0.5f, 100, 100, 4},
        {"infinite speed, still fingers", 6, inf, 100, 100, 6},
        {"infinite speed, spreading fingers", 6, inf, 100, 120, 4},
        {"infinite speed, closing fingers", 6, inf, 100, 80, 8},
        {"speed no number", 6, nan, 100, 120, 6},
        {"camera size no number", nan, 0.5f, 100, 100, 8},
        {"camera size no number, then a pinch", nan, 0.5f, 100, 104, 6},
        {"camera size infinite", inf, 0.5f, 100, 100, 8},
    };
    for (const auto& c : cases) {
        camera->orthographicSize = c.start;
        zoom->orthoZoomSpeed = c.speed;
        Pinch(c.gap, c.gapAfter);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.expected) << c.what;
        EXPECT_FLOAT_EQ(state->ScreenSize, c.expected) << c.what;
        const engine::Vec3 p = camera->ScreenToWorldPoint({100, 100, 0});
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what;
        Lift();
    }
}

TEST_F(PinchZoomTest, WithoutAGameStateTheCameraStillZooms) {
    engine::Destroy(state->gameObject());
    Frames(1);
    ASSERT_FALSE(game::GameState::Instance);
    camera->orthographicSize = 6;
    Pinch(100, 98);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7);
}

}  // namespace
