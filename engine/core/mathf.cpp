/*
 * Does the scalar, angle, vector and colour arithmetic, keeping no state of its own. The clamped
 * blends pass t through Clamp01, the angle functions rest on Repeat by way of DeltaAngle, and
 * Normalize and the vector MoveTowards deal with tiny lengths before they divide.
 */
#include "engine/core/mathf.h"

#include <algorithm>
#include <cfenv>

namespace engine::Mathf {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing on the target within one step prevents overshoot: 9 towards 10 by 3 gives 10, not
    // 12.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

int RoundToInt(float v) {
    // nearbyint follows the current rounding mode, which is round-half-to-even by default.
    return static_cast<int>(Round(v));
}

float Round(float v) {
    const int mode = std::fegetround();
    // The caller's rounding mode is changed for this one call only, then restored.
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    const float r = std::nearbyint(v);
    if (mode != FE_TONEAREST) std::fesetround(mode);
    return r;
}

// Rounds down where a plain cast goes towards zero: -0.5 gives -1, not 0.
int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000, and has a small floor near
    // zero.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // Using floor brings negatives into range: -30 with length 360 gives 330. The clamp catches
    // rounding at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 gives 3 - |4 - 3| = 2, already on the way back.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 Repeat gives 340, which becomes -20, the short way round.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float SlerpZ(float fromDegrees, float toDegrees, float t) { return LerpAngle(fromDegrees, toDegrees, t); }

float HeadingDegrees(Vec2 d) { return std::atan2(d.y, d.x) * Rad2Deg - 90.0f; }

Vec2 Normalize(Vec2 v) {
    const float len = v.Length();
    return len > kNormalizeEpsilon ? v / len : Vec2{};
}

Vec3 Normalize(Vec3 v) {
    const float len = v.Length();
    return len > kNormalizeEpsilon ? v / len : Vec3{};
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 d = target - current;
    const float len = d.Length();
    // The zero test matters when maxDistance is negative and would otherwise let a zero length
    // reach the division.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace engine::Mathf
