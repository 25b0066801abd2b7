// The steps every rocket mover is built from. A rocket's heading is its local up axis.
#pragma once

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace game::RocketFlight {

// Turns the rocket part of the way (factor, held to 0..1) from its rotation towards the
// heading that points from `from` to `target`; a target on top of `from` gives the heading -90.
void TurnTowards(engine::Transform& rocket, engine::Vec3 from, engine::Vec3 target, float factor);

// Turns it part of the way towards the heading of a direction.
void TurnAlong(engine::Transform& rocket, engine::Vec2 direction, float factor);

// The rocket movers' stride: `step` is added to the local position, then `again` is moved in
// the rocket's own frame, which turns it once more by the rocket's rotation. A rocket pointing
// straight up thus covers both lengths upwards.
void Stride(engine::Transform& rocket, engine::Vec3 step, engine::Vec3 again);

// Speed eased towards a cruising speed by `change`, held to [lo, hi].
float EaseSpeed(float speed, float cruise, float change, float lo, float hi);

}  // namespace game::RocketFlight
