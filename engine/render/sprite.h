// A part of a texture placed in the world: the source rectangle in texture pixels (origin
// bottom-left), the pivot (0..1 of the rectangle, the point that sits at the object's position)
// and how many texture pixels make one world unit.
#pragma once

#include "engine/core/math.h"
#include "engine/data/assets.h"
#include "engine/render/texture.h"

#include <memory>
#include <string>

namespace engine {

// What to draw for a sprite at one size: the texture (maybe a raster of vector art) and the
// source rectangle in its pixels, origin top-left (as the device copies them).
struct TextureRegion {
    const Texture* texture = nullptr;
    Rect source;
};

class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);
    // The whole texture, pivot at its centre, 100 pixels per unit.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    Texture* texture() const { return texture_.get(); }
    const std::shared_ptr<Texture>& sharedTexture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::string& name() const;

    // Size in world units at scale 1.
    Vec2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // The sprite's rectangle in its own frame (world units, the pivot at the origin).
    Rect localBounds() const;
    // The region to draw when the sprite covers about widthPx x heightPx screen pixels.
    TextureRegion RegionFor(float widthPx, float heightPx) const;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
};

}  // namespace engine
