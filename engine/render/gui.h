// The immediate-mode pass: components draw from their OnGUI() hook, every frame, over the
// world and the interface canvases (full-screen covers, fades, flashes).
//
// Draw calls are collected during the frame and drawn after everything else, the greatest depth
// first, so a lower depth is in front; equal depths keep the order of the calls.
// GUI rectangles are in screen pixels with the origin at the TOP-left corner and y down, the
// usual layout convention of on-screen panels (unlike screen points, which start bottom-left).
#pragma once

#include "engine/core/math.h"

#include <cstdint>
#include <memory>

namespace engine {

class Texture;

class GUI {
public:
    // The tint and depth that the draw calls without their own use ("the drawing colour").
    static Color color;
    static int32_t depth;

    // The texture stretched over the rectangle, tinted by GUI::color, alpha-blended. A null
    // texture draws nothing.
    static void DrawTexture(Rect rect, const Texture* texture);
    static void DrawTexture(Rect rect, const Texture* texture, Color tint, int32_t drawDepth);
    // The texture is held until the frame is drawn, so a caller may let go of it at once.
    static void DrawTexture(Rect rect, std::shared_ptr<const Texture> texture, Color tint, int32_t drawDepth);
    static void FillRect(Rect rect, Color tint, int32_t drawDepth);

    // Resets color and depth to their defaults (white, 0); the render system does so each frame.
    static void ResetState();
};

}  // namespace engine
