// Where the edges of the visible world are, and how much to scale what is made at run time, on
// any screen shape. Reads the main camera: its height in world units is fixed by its
// orthographic size, so a wider screen shows more world at the sides. The game's art is laid out
// for a 9:16 portrait view; the changed-scale vector says how the visible area compares to it.
#pragma once

#include "engine/core/math.h"

namespace engine {

class CameraFit {
public:
    enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
    static constexpr float kReferenceAspect = 9.0f / 16.0f;

    // The world rectangle the main camera shows (without one: an 8-unit camera at the origin
    // with the screen's shape, and a warning once).
    static Rect VisibleWorld();
    static float WorldWidth() { return VisibleWorld().width; }
    static float WorldHeight() { return VisibleWorld().height; }
    // A point of the visible area's edge or its centre, at z 0.
    static Vec3 WorldPoint(Anchor anchor);
    // Visible width and height over those of the 9:16 reference view of the same camera; z is 1.
    static Vec3 ChangedScale();
    // An extra enlargement for objects made at run time; 1 leaves them as ChangedScale makes them.
    static float GrowUpFactor() { return growUpFactor_; }
    static void SetGrowUpFactor(float factor) { growUpFactor_ = factor > 0 ? factor : 1; }

private:
    static inline float growUpFactor_ = 1;
};

}  // namespace engine
