/*
 * Moves the shot by one frame for each GoToTarget call: ease the speed, test for arrival, then
 * either turn and stride or fly straight on. currentSpeed and stopRotation carry over from one
 * call to the next.
 */
#include "game/effects/tint_script.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/effects/rocket_flight.h"

namespace game {

float TintScript::Speed() {
    currentSpeed = RocketFlight::EaseSpeed(currentSpeed, defaultSpeed,
                                           maxAcceleration * engine::Time::deltaTime(), minSpeed, maxSpeed);
    return currentSpeed;
}

void TintScript::GoToTarget() {
    const float dt = engine::Time::deltaTime();
    // Runs first because the turn and both kinds of movement read currentSpeed. Each call eases
    // the speed by another step, so a second call in the same frame would change it twice.
    Speed();
    const engine::Vec3 at = transform().position();
    penWorldPos = {at.x, at.y, 0};
    // Measured against the target as the scene gives it, z included.
    if (engine::Vec3::Distance(penWorldPos, targetVector) <= kArrivalDistance) stopRotation = true;
    if (stopRotation) {
        transform().SetLocalPosition(transform().localPosition() +
                                     transform().up() * (dt * currentSpeed * 2));
        return;
    }
    // The turn grows with the square of the speed: with SmoothRotation 1 and a 0.02 s frame, speed
    // 2 gives 0.08 and speed 4 gives 0.32.
    RocketFlight::TurnTowards(transform(), penWorldPos, targetWorldPos,
                              currentSpeed * currentSpeed * dt * SmoothRotation);
    // Read after the turn, so that the stride follows the new heading.
    const engine::Vec3 up = transform().up();
    RocketFlight::Stride(transform(), up * (dt * currentSpeed * 2), up * (currentSpeed * dt));
}

void TintScript::Fields(engine::FieldVisitor& f) {
    f("targetVector", targetVector);
    f("targetWorldPos", targetWorldPos);
    f("penWorldPos", penWorldPos);
    f("stopRotation", stopRotation);
    f("SmoothRotation", SmoothRotation);
    f("defaultSpeed", defaultSpeed);
    f("maxSpeed", maxSpeed);
    f("minSpeed", minSpeed);
    f("maxAcceleration", maxAcceleration);
    f("currentSpeed", currentSpeed);
}

}  // namespace game
