// The map swipe: only fast, long swipes within 30 degrees of the horizontal page the map, and
// each direction asks for the page on the side it comes from.
#include "input_kit_world.h"

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "game/input/swipe_gesture.h"

#include <cmath>

using input_testing::InputKitTest;

namespace {

class SwipeGestureTest : public InputKitTest {
protected:
    SwipeGestureTest() {
        gesture = world.CreateObject("Map")->AddComponent<game::swipeGesture>();
        Frames(1);
    }
    // The page messages posted by one swipe of `length` pixels at `degrees` from the right.
    std::vector<std::string> SwipeAt(float degrees, float length, float seconds) {
        trace.Clear();
        const engine::Vec2 from{270, 480};
        const float rad = degrees * engine::Mathf::Deg2Rad;
        Swipe(from, from + engine::Vec2{std::cos(rad), std::sin(rad)} * length, seconds);
        std::vector<std::string> out;
        for (const char* name : {"MapMoveLeft", "MapMoveRight"})
            for (auto& p : Posts(name)) {
                EXPECT_EQ(p["sender"], "swipeGesture");
                EXPECT_TRUE(p["data"].is_null());
                out.push_back(name);
            }
        return out;
    }
    game::swipeGesture* gesture = nullptr;
};

using Messages = std::vector<std::string>;

TEST_F(SwipeGestureTest, SpeedAndLengthDecideWhetherASwipeCounts) {
    const struct {
        float length, seconds;
        Messages expected;
    } cases[] = {
        {200, 0.2f, {"MapMoveLeft"}},  // 1000 px/s
        {200, 0.5f, {}},               // 400 px/s: too slow
        {40, 0.05f, {}},               // 800 px/s but only 40 px long
        {50, 0.05f, {}},               // 1000 px/s, exactly 50 px: not longer than the least
        {60, 0.1f, {"MapMoveLeft"}},   // 600 px/s and just long enough
    };
    for (const auto& c : cases)
        EXPECT_EQ(SwipeAt(0, c.length, c.seconds), c.expected) << c.length << " px in " << c.seconds << " s";
}

TEST_F(SwipeGestureTest, TheAngleFromTheHorizontalPicksThePage) {
    const struct {
        float degrees;
        Messages expected;
    } cases[] = {
        {20, {"MapMoveLeft"}},   // a swipe to the right, a little upwards
        {-20, {"MapMoveLeft"}},  // and a little downwards
        {29, {"MapMoveLeft"}},
        {31, {}},
        {45, {}},
        {180, {"MapMoveRight"}},  // a swipe to the left
        {160, {"MapMoveRight"}},
        {-155, {"MapMoveRight"}},
        {90, {}},
        {-90, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SwipeAt(c.degrees, 200, 0.2f), c.expected) << c.degrees << " degrees";
}

TEST_F(SwipeGestureTest, OnlyADiagonalSwipeResetsTheMessageIndex) {
    const struct {
        float degrees;
        int32_t indexAfter;
    } cases[] = {{45, 0}, {-135, 0}, {90, 7}, {-85, 7}, {0, 7}};
    for (const auto& c : cases) {
        gesture->mMessageIndex = 7;
        SwipeAt(c.degrees, 200, 0.2f);
        EXPECT_EQ(gesture->mMessageIndex, c.indexAfter) << c.degrees << " degrees";
    }
}

TEST_F(SwipeGestureTest, TheSwipeIsMeasuredFromWhereAndWhenThePressBegan) {
    Down(0, {100, 480});
    Frames(1);
    EXPECT_EQ(gesture->mStartPosition, (engine::Vec2{100, 480}));
    const float began = gesture->mSwipeStartTime;
    // The finger wanders back past its start before it lifts: only start and end count.
    Move(0, {20, 480});
    Frames(5);
    Move(0, {250, 480});
    Frames(6);
    Up(0, {300, 480});
    Frames(1);
    EXPECT_NEAR(began, engine::Time::time() - 0.2f, 1e-4);
    EXPECT_EQ(Posts("MapMoveLeft").size(), 1u);
}

}  // namespace
