/*
 * Turns a screen size into screen pixels per canvas unit. ScaleFor takes the fixed factor, or asks
 * ReferenceFor for the reference rectangle and hands it to one of the two static formulas. The
 * lower limit is applied last, whichever way the scale was found.
 */
#include "engine/ui/canvas_scaler.h"

#include "engine/core/mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kSmallest = 1e-4f;  // no scale collapses a canvas to nothing or divides by zero
}

float CanvasScaler::ScaleWithScreenSize(Vec2 screen, Vec2 reference, float match) {
    // A side of zero or less has no usable ratio or logarithm, so the scale falls back to 1.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // A 2160 x 1920 screen against 1080 x 1920 gives logs 1 and 0; match 0.5 blends them to 0.5, a
    // scale of about 1.41.
    return std::pow(2.0f, Mathf::Lerp(logWidth, logHeight, Mathf::Clamp01(match)));
}

float CanvasScaler::Expand(Vec2 screen, Vec2 reference) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

Vec2 CanvasScaler::ReferenceFor(Vec2 screen) const {
    if (!followOrientation) return referenceResolution;
    const float longer = std::max(referenceResolution.x, referenceResolution.y);
    const float shorter = std::min(referenceResolution.x, referenceResolution.y);
    // A square screen takes the portrait reference.
    return screen.x > screen.y ? Vec2(longer, shorter) : Vec2(shorter, longer);
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
    float s = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
        const Vec2 reference = ReferenceFor(screen);
        s = screenMatchMode == ScreenMatchMode::Expand ? Expand(screen, reference)
                                                       : ScaleWithScreenSize(screen, reference, matchWidthOrHeight);
    }
    return s < kSmallest ? kSmallest : s;
}

void CanvasScaler::Fields(FieldVisitor& f) {
    f("uiScaleMode", uiScaleMode);
    f("scaleFactor", scaleFactor);
    f("referenceResolution", referenceResolution);
    f("screenMatchMode", screenMatchMode);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("followOrientation", followOrientation);
    f("referencePixelsPerUnit", referencePixelsPerUnit);
}

}  // namespace engine
