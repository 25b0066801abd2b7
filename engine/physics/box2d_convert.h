// Conversions between engine values and Box2D's; included only by the physics module's sources.
#pragma once

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/core/math.h"
#include "engine/core/mathf.h"

namespace engine::physics_detail {

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
inline float ToRadians(float degrees) {
    return degrees * Mathf::Deg2Rad;
}
inline float ToDegrees(float radians) {
    return radians * Mathf::Rad2Deg;
}

}  // namespace engine::physics_detail
