// The measures both swipe readers use: whether a swipe was fast and long enough, its speed and
// its angle to an axis.
#pragma once

#include "engine/core/math.h"

namespace game::SwipeMeasure {

// Pixels per second; a swipe that took no time at all is infinitely fast (unless it has no length).
float Speed(engine::Vec2 swipe, float seconds);
// Faster than `minSpeed` and longer than `minLength`, both strictly.
bool IsFastAndLong(engine::Vec2 swipe, float seconds, float minSpeed, float minLength);
// The unsigned angle between the two directions, 0 to 180 degrees (0 when either has no length).
float AngleDegrees(engine::Vec2 a, engine::Vec2 b);

}  // namespace game::SwipeMeasure
