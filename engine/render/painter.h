// The drawing calls of one picture (the screen or a camera's target). Everything is given in
// target pixels with the origin at the bottom-left corner and y up, the same as screen points.
//
// World renderers receive a painter and the camera's world -> screen map; interface canvases
// and the immediate-mode pass use it with screen rectangles.
#pragma once

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/render/text_run.h"

namespace engine {

class RenderDevice;

class Painter {
public:
    explicit Painter(RenderDevice& device) : device_(device) {}

    // Width and height of the picture in pixels.
    Vec2 size() const;

    // A texture region stretched over localRect, placed by localToScreen (which may rotate and
    // scale), tinted by color (multiplied; white leaves it as is), alpha-blended.
    void DrawRegion(const TextureRegion& region, const Affine2D& localToScreen, Rect localRect, Color color,
                    bool flipX = false, bool flipY = false);
    // A sprite at its pivot, in world units, through objectToScreen.
    void DrawSprite(const Sprite& sprite, const Affine2D& objectToScreen, Color color, bool flipX = false,
                    bool flipY = false);
    // A whole texture stretched over a screen rectangle (vector art is rasterised to fit).
    void DrawTexture(Rect screenRect, const Texture& texture, Color color);
    // A rectangle of one colour, alpha-blended.
    void FillRect(Rect screenRect, Color color);
    // A rendered text run stretched over localRect: the outline in outlineColor, then the fill.
    void DrawText(const TextRun& run, const Affine2D& localToScreen, Rect localRect, Color color,
                  Color outlineColor);

    // Only this screen rectangle is drawn until ClearClip (for masks and scroll views).
    void SetClip(Rect screenRect);
    void ClearClip();

    RenderDevice& device() { return device_; }

private:
    RenderDevice& device_;
};

}  // namespace engine
