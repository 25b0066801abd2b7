/*
 * Plain functions of their arguments that keep no state between calls.
 */
#include "game/input/swipe_measure.h"

#include "engine/core/mathf.h"

#include <cmath>
#include <limits>

namespace game::SwipeMeasure {

float Speed(engine::Vec2 swipe, float seconds) {
    const float length = swipe.Length();
    // 300 pixels in 0.2 s give 1500; a duration of zero or less skips the division.
    if (seconds > 0) return length / seconds;
    return length > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
}

bool IsFastAndLong(engine::Vec2 swipe, float seconds, float minSpeed, float minLength) {
    return Speed(swipe, seconds) > minSpeed && swipe.Length() > minLength;
}

float AngleDegrees(engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 na = engine::Mathf::Normalize(a);
    const engine::Vec2 nb = engine::Mathf::Normalize(b);
    if (na.SqrLength() == 0 || nb.SqrLength() == 0) return 0;
    // Rounding can push the product of two unit vectors slightly past 1, where acos would return
    // no number.
    const float cosine = engine::Mathf::Clamp(engine::Vec2::Dot(na, nb), -1.0f, 1.0f);
    return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

}  // namespace game::SwipeMeasure
