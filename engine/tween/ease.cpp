/*
 * Turns a share of time into a share of the way: ApplyEase settles both ends itself, sends what
 * lies between through Curve and clamps the result against rounding.
 */
#include "engine/tween/ease.h"

#include "engine/core/mathf.h"

#include <cmath>

namespace engine {
namespace {

// Four parabolas whose pieces meet at 1. At t = 1/2.75 the first gives 7.5625 / 2.75² = 1, and the
// second gives 7.5625 * (0.5/2.75)² + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InSine: return 1.0f - std::cos(t * Mathf::PI / 2.0f);
        case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1.0f) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        // The bounce run backwards and upside down.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    }
    return t;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    return Mathf::Clamp01(Curve(ease, t));
}

}  // namespace engine
