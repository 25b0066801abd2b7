// Dragging an object with one finger: picked up by a press on it, moved by the finger's
// movement, kept inside 0.9 of the visible area, put down when the finger lifts or is taken away.
#include "input_kit_world.h"

#include "engine/physics/box_collider_2d.h"
#include "game/input/drag_object.h"

using input_testing::InputKitTest;

namespace {

class DragObjectTest : public InputKitTest {
protected:
    DragObjectTest() {
        engine::GameObject* box = world.CreateObject("Box");
        box->transform().SetPosition({0, 0, 0.5f});
        box->AddComponent<engine::BoxCollider2D>();
        drag = box->AddComponent<game::DragObject>();
        Frames(1);
    }
    engine::Vec3 position() const { return drag->transform().position(); }
    void PlaceAt(engine::Vec2 p) { drag->transform().SetPosition({p.x, p.y, 0.5f}); }
    // Presses the box, moves the finger by `by` pixels in one frame, and keeps it down.
    void Drag(engine::Vec2 by) {
        const engine::Vec2 at = ScreenOf(position().xy());
        Down(0, at);
        Frames(1);
        Move(0, at + by);
        Frames(1);
    }
    void Lift() {
        Up(0, engine::Input::GetTouch(0).position);
        Frames(2);
    }
    game::DragObject* drag = nullptr;
};

TEST_F(DragObjectTest, TheLimitsAreNineTenthsOfTheVisibleHalfWidthAndTop) {
    // 540 x 960: the visible width is 0.5625 of the height, twice the camera's size.
    EXPECT_FLOAT_EQ(drag->_horizontallimit, 0.9f * 4.5f);
    EXPECT_FLOAT_EQ(drag->_verticallimit, 0.9f * 8);
    camera->orthographicSize = 5;
    auto* other = world.CreateObject("Other")->AddComponent<game::DragObject>();
    Frames(1);
    EXPECT_FLOAT_EQ(other->_horizontallimit, 0.9f * 5 * 0.5625f);
    EXPECT_FLOAT_EQ(other->_verticallimit, 0.9f * 5);
}

TEST_F(DragObjectTest, TheFingersMovementMovesTheObjectAndTheEdgesStopIt) {
    const struct {
        engine::Vec2 start, byPixels, expected;
    } cases[] = {
        {{0, 0}, {20, 10}, {2, 1}},  // 0.1 world units per pixel
        {{0, 0}, {-30, -5}, {-3, -0.5f}},
        {{0, 0}, {100, 0}, {4.05f, 0}},  // would be 10: stops at 0.9 of the half-width
        {{0, 0}, {-100, 0}, {-4.05f, 0}},
        {{0, 0}, {0, 100}, {0, 7.2f}},  // stops at 0.9 of the top
        {{0, 0}, {0, -100}, {0, -7.2f}},
        {{3, 6}, {40, 40}, {4.05f, 7.2f}},  // a corner: both stop
    };
    for (const auto& c : cases) {
        PlaceAt(c.start);
        Drag(c.byPixels);
        EXPECT_NEAR(position().x, c.expected.x, 1e-4) << c.byPixels.x << "," << c.byPixels.y;
        EXPECT_NEAR(position().y, c.expected.y, 1e-4) << c.byPixels.x << "," << c.byPixels.y;
        EXPECT_FLOAT_EQ(position().z, 0.5f);
        EXPECT_TRUE(drag->touched);
        Lift();
        EXPECT_FALSE(drag->touched);
    }
}

TEST_F(DragObjectTest, AFingerThatMissedTheObjectOrHasLiftedMovesNothing) {
    const engine::Vec2 away = ScreenOf({0, -5});
    Down(0, away);
    Frames(1);
    Move(0, away + engine::Vec2{50, 0});
    Frames(1);
    EXPECT_EQ(position().xy(), (engine::Vec2{0, 0}));
    Lift();

    Drag({10, 0});
    Lift();
    EXPECT_NEAR(position().x, 1, 1e-5);
    Down(0, ScreenOf({-3, 3}));  // not on the box
    Frames(1);
    Move(0, ScreenOf({-2, 3}));
    Frames(1);
    EXPECT_NEAR(position().x, 1, 1e-5);
}

TEST_F(DragObjectTest, ATouchTheSystemTakesAwayEndsTheDrag) {
    Drag({10, 0});
    engine::Input::FeedPointer(0, engine::TouchPhase::Canceled, engine::Input::GetTouch(0).position);
    Frames(1);
    EXPECT_FALSE(drag->touched);
    Down(0, ScreenOf({-3, 3}));
    Frames(1);
    Move(0, ScreenOf({-2, 3}));
    Frames(1);
    EXPECT_NEAR(position().x, 1, 1e-5) << "the next finger, elsewhere, does not carry the object";
}

}  // namespace
