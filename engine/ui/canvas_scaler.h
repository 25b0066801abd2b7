// How big one canvas unit is on the screen. With ScaleWithScreenSize a canvas laid out for the
// reference resolution fills any screen: the scale follows the width (match 0), the height
// (match 1) or a blend of the two in between, blended on a log scale so that doubling one side
// and halving the other cancel out.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class CanvasScaler final : public Component {
    ENGINE_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // ConstantPixelSize: screen pixels per canvas unit
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0 width .. 1 height
    float referencePixelsPerUnit = 100;

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFor(Vec2 screen) const;
    static float ScaleWithScreenSize(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

    void Fields(FieldVisitor& f) override;
};

}  // namespace engine
