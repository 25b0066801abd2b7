/*
 * Runs one frame of the flight in a fixed order: ease the speed, test for arrival, then either fly
 * straight or turn and stride. stopRotation is the latch between the two, and no code here clears
 * it.
 */
#include "game/effects/point_flight.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/effects/rocket_flight.h"

namespace game {

float PointFlight::Speed() {
    // The clamp lifts a start from 0 to minSpeed on the first frame.
    currentSpeed = RocketFlight::EaseSpeed(currentSpeed, defaultSpeed,
                                           maxAcceleration * engine::Time::deltaTime(), minSpeed, maxSpeed);
    return currentSpeed;
}

void PointFlight::GoToTarget() {
    const float dt = engine::Time::deltaTime();
    Speed();
    const engine::Vec3 at = transform().position();
    penWorldPos = {at.x, at.y, 0};
    // Measured against the target as the scene gives it, z included.
    if (engine::Vec3::Distance(penWorldPos, targetVector) <= kArrivalDistance) stopRotation = true;
    const engine::Vec3 up = transform().up();
    if (stopRotation) {
        // Twice the speed matches the length Stride covers when pointing straight up, so a rocket
        // arriving that way keeps its pace.
        transform().SetLocalPosition(transform().localPosition() + up * (dt * currentSpeed * 2));
        return;
    }
    // With SmoothRotation 0.5 and dt 0.02, speed 4 turns 0.16 of the way and speed 1 only 0.01.
    RocketFlight::TurnTowards(transform(), penWorldPos, targetWorldPos,
                              currentSpeed * currentSpeed * dt * SmoothRotation);
    // Read again after the turn, so that the stride follows the new heading.
    const engine::Vec3 turnedUp = transform().up();
    RocketFlight::Stride(transform(), turnedUp * (dt * currentSpeed * 2), turnedUp * (currentSpeed * dt));
}

void PointFlight::Fields(engine::FieldVisitor& f) {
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
