/*
 * Reads the stick's world x and y into h and v, derives movement from them and hands it to the
 * body. movement outlives the call because the coasting branch works on its previous value.
 */
#include "game/input/joystick_input.h"

#include "engine/core/mathf.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

bool JoystickInput::JoystickControl(float Inertia, bool oldState) {
    (void)oldState;
    const engine::Vec3 deflection = joystick ? joystick->position() : engine::Vec3{};
    h = deflection.x;
    v = deflection.y;
    const bool atRest = engine::Mathf::Approximately(h, 0) && engine::Mathf::Approximately(v, 0);
    // An inertia of 2 halves the velocity per call, 10 to 5 to 2.5; the coast slows down only for
    // values above 1.
    if (atRest) movement = Inertia > 0 ? movement / Inertia : engine::Vec2{};
    else movement = {speed * h, speed * v};
    if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetVelocity(movement);
    return !atRest;
}

void JoystickInput::Fields(engine::FieldVisitor& f) {
    f("joystick", joystick);
    f("speed", speed);
    f("useAxisInput", useAxisInput);
    f("forceKick1", forceKick1);
    f("h", h);
    f("v", v);
    f("movement", movement);
}

}  // namespace game
