// What a value tween needs of the types it can change: a blend between two values, an offset
// (for relative tweens) and a rounding to whole units (for snapping).
#pragma once

#include "engine/core/math.h"
#include "engine/core/mathf.h"

namespace engine::tween_values {

inline float Blend(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Blend(Vec2 a, Vec2 b, float t) { return {Blend(a.x, b.x, t), Blend(a.y, b.y, t)}; }
inline Vec3 Blend(Vec3 a, Vec3 b, float t) { return {Blend(a.x, b.x, t), Blend(a.y, b.y, t), Blend(a.z, b.z, t)}; }
inline Color Blend(Color a, Color b, float t) {
    return {Blend(a.r, b.r, t), Blend(a.g, b.g, t), Blend(a.b, b.b, t), Blend(a.a, b.a, t)};
}

inline float Offset(float a, float by) { return a + by; }
inline Vec2 Offset(Vec2 a, Vec2 by) { return a + by; }
inline Vec3 Offset(Vec3 a, Vec3 by) { return a + by; }
inline Color Offset(Color a, Color by) { return {a.r + by.r, a.g + by.g, a.b + by.b, a.a + by.a}; }

inline float Snap(float v) { return Mathf::Round(v); }
inline Vec2 Snap(Vec2 v) { return {Snap(v.x), Snap(v.y)}; }
inline Vec3 Snap(Vec3 v) { return {Snap(v.x), Snap(v.y), Snap(v.z)}; }
inline Color Snap(Color c) { return c; }  // colour channels run 0..1: whole units mean nothing

}  // namespace engine::tween_values
