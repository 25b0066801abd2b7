// Moves its rigid body with an on-screen stick: the stick object's world position is the
// deflection, and the body's velocity is `speed` times it. With the stick at rest the body
// coasts, its velocity divided by the inertia on every call. Whoever drives the mover calls
// JoystickControl; the mover does nothing by itself.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace game {

class JoystickInput final : public engine::Component {
    ENGINE_COMPONENT(JoystickInput)
public:
    engine::Ref<engine::Transform> joystick;  // its world position is the stick's deflection
    float speed = 10;
    bool useAxisInput = false;  // not read
    float forceKick1 = 1;       // not read
    float h = 0, v = 0;         // the deflection last read
    engine::Vec2 movement;      // the velocity given to the body

    // Reads the stick and sets the body's velocity; true while the stick is deflected. An inertia
    // of 0 or less (or not a number) stops the body at once rather than dividing by it. Without
    // a stick object the stick reads as at rest. `oldState` is not used.
    bool JoystickControl(float Inertia, bool oldState);

    void FixedUpdate() override {}
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace game
