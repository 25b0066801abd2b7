/*
 * Shared turning, moving and speed steps that keep no state of their own; callers scale the
 * factors and steps by frame time.
 */
#include "game/effects/rocket_flight.h"

#include "engine/core/mathf.h"

namespace game::RocketFlight {

void TurnAlong(engine::Transform& rocket, engine::Vec2 direction, float factor) {
    const float heading = engine::Mathf::HeadingDegrees(engine::Mathf::Normalize(direction));
    // A factor of 1 or more lands on the heading without overshooting.
    rocket.SetRotation(engine::Mathf::SlerpZ(rocket.rotation(), heading, engine::Mathf::Clamp01(factor)));
}

void TurnTowards(engine::Transform& rocket, engine::Vec3 from, engine::Vec3 target, float factor) {
    TurnAlong(rocket, (target - from).xy(), factor);
}

void Stride(engine::Transform& rocket, engine::Vec3 step, engine::Vec3 again) {
    rocket.SetLocalPosition(rocket.localPosition() + step);
    rocket.Translate(again, false);
}

float EaseSpeed(float speed, float cruise, float change, float lo, float hi) {
    // The change is never shortened to fit, so near the cruising speed the result hovers around it
    // by up to one change.
    speed += speed > cruise ? -change : change;
    return engine::Mathf::Clamp(speed, lo, hi);
}

}  // namespace game::RocketFlight
