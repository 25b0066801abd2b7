// Numeric helpers with the exact rules the game's movers and draws rely on.
#pragma once

#include "engine/core/math.h"

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Rad2Deg = 57.29578f;
inline constexpr float Deg2Rad = PI / 180.0f;
// Vectors this short or shorter normalise to zero instead of blowing up.
inline constexpr float kNormalizeEpsilon = 0.00001f;

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
// Nearest integer with halves sent to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float v);
float Round(float v);
int FloorToInt(float v);
int CeilToInt(float v);
float Sign(float v);  // 1 for zero and above, -1 below
bool Approximately(float a, float b);
float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
// Spherical interpolation of two rotations about z (degrees): the shortest way round.
float SlerpZ(float fromDegrees, float toDegrees, float t);

// The heading rule of every mover: an object's heading is its local up axis, so the z rotation
// that points it along d is atan2(d.y, d.x) in degrees minus 90.
float HeadingDegrees(Vec2 d);
Vec2 Normalize(Vec2 v);
Vec3 Normalize(Vec3 v);
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
Color Lerp(Color a, Color b, float t);
Vec2 Rotate(Vec2 v, float degrees);

}  // namespace engine::Mathf
