// How big one canvas unit is on the screen. With ScaleWithScreenSize a canvas laid out for the
// reference resolution fills any screen: the scale follows the width (match 0), the height
// (match 1) or a blend of the two in between, blended on a log scale so that doubling one side
// and halving the other cancel out. With Expand the whole reference rectangle always fits: the
// scale follows the tighter side, and the canvas grows beyond the reference on the other. With
// followOrientation the reference turns with the screen: its longer side lies along the screen's
// longer side, so a portrait layout of 1080 x 1920 becomes 1920 x 1080 on a landscape screen and
// the scale follows the shorter side.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class CanvasScaler final : public Component {
    ENGINE_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // ConstantPixelSize: screen pixels per canvas unit
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 width .. 1 height
    bool followOrientation = false;
    float referencePixelsPerUnit = 100;

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFor(Vec2 screen) const;
    // The reference rectangle for a screen of this size (turned with it under followOrientation).
    Vec2 ReferenceFor(Vec2 screen) const;
    static float ScaleWithScreenSize(Vec2 screen, Vec2 reference, float matchWidthOrHeight);
    static float Expand(Vec2 screen, Vec2 reference);

    void Fields(FieldVisitor& f) override;
};

}  // namespace engine
