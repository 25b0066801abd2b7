// The stick mover: a deflected stick sets the velocity at once, a stick at rest lets the body
// coast with its velocity divided by the inertia on every call.
#include "input_kit_world.h"

#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/input/joystick_input.h"

#include <limits>

using input_testing::InputKitTest;

namespace {

class JoystickInputTest : public InputKitTest {
protected:
    JoystickInputTest() {
        engine::Physics2D::SetGravity({0, 0});
        stick = world.CreateObject("Stick");
        engine::GameObject* ship = world.CreateObject("Ship");
        body = ship->AddComponent<engine::Rigidbody2D>();
        mover = ship->AddComponent<game::JoystickInput>();
        mover->joystick = &stick->transform();
        Frames(1);
    }
    void Deflect(engine::Vec2 d) { stick->transform().SetPosition(d); }
    engine::GameObject* stick = nullptr;
    engine::Rigidbody2D* body = nullptr;
    game::JoystickInput* mover = nullptr;
};

TEST_F(JoystickInputTest, ADeflectedStickSetsTheVelocityAtOnce) {
    Deflect({0.5f, -0.25f});
    EXPECT_TRUE(mover->JoystickControl(2, false));
    EXPECT_FLOAT_EQ(mover->h, 0.5f);
    EXPECT_FLOAT_EQ(mover->v, -0.25f);
    EXPECT_EQ(mover->movement, (engine::Vec2{5, -2.5f}));
    EXPECT_EQ(body->velocity(), (engine::Vec2{5, -2.5f}));
}

TEST_F(JoystickInputTest, AtRestTheVelocityIsDividedByTheInertiaOnEveryCall) {
    Deflect({0.8f, 0.4f});
    mover->JoystickControl(2, true);
    Deflect({0, 0});
    const engine::Vec2 expected[] = {{4, 2}, {2, 1}, {1, 0.5f}, {0.5f, 0.25f}};
    for (const engine::Vec2& v : expected) {
        EXPECT_FALSE(mover->JoystickControl(2, true));
        EXPECT_EQ(mover->movement, v);
        EXPECT_EQ(body->velocity(), v);
    }
    // A deflection too small to tell from zero counts as rest.
    Deflect({1e-7f, 0});
    EXPECT_FALSE(mover->JoystickControl(2, true));
    EXPECT_EQ(mover->movement, (engine::Vec2{0.25f, 0.125f}));
}

// An inertia of zero would divide by zero and hand the physics an endless velocity.
TEST_F(JoystickInputTest, AnInertiaOfZeroOrLessOrNoNumberStopsTheBody) {
    const float bad[] = {0, -1, std::numeric_limits<float>::quiet_NaN()};
    for (float inertia : bad) {
        Deflect({1, 1});
        mover->JoystickControl(2, false);
        Deflect({0, 0});
        EXPECT_FALSE(mover->JoystickControl(inertia, false));
        EXPECT_EQ(mover->movement, (engine::Vec2{0, 0})) << inertia;
        EXPECT_EQ(body->velocity(), (engine::Vec2{0, 0})) << inertia;
    }
    Frames(3);
    EXPECT_EQ(body->velocity(), (engine::Vec2{0, 0}));
}

TEST_F(JoystickInputTest, WithoutAStickObjectTheStickReadsAsAtRest) {
    Deflect({1, 0});
    mover->JoystickControl(4, false);
    mover->joystick = nullptr;
    EXPECT_FALSE(mover->JoystickControl(4, false));
    EXPECT_EQ(mover->movement, (engine::Vec2{2.5f, 0}));
}

}  // namespace
