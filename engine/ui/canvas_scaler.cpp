#include "engine/ui/canvas_scaler.h"

#include "engine/core/mathf.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kSmallest = 1e-4f;  // no scale collapses a canvas to nothing or divides by zero
}

float CanvasScaler::ScaleWithScreenSize(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::pow(2.0f, Mathf::Lerp(logWidth, logHeight, Mathf::Clamp01(match)));
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
    const float s = uiScaleMode == ScaleMode::ScaleWithScreenSize
                        ? ScaleWithScreenSize(screen, referenceResolution, matchWidthOrHeight)
                        : scaleFactor;
    return s < kSmallest ? kSmallest : s;
}

void CanvasScaler::Fields(FieldVisitor& f) {
    f("uiScaleMode", uiScaleMode);
    f("scaleFactor", scaleFactor);
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("referencePixelsPerUnit", referencePixelsPerUnit);
}

}  // namespace engine
