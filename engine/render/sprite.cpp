/*
 * Cuts a rectangle out of a texture and, for a wanted pixel size, picks a raster and the region of
 * it to draw.
 */
#include "engine/render/sprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    // Zero, negative or NaN falls back to the default.
    sprite->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    Rect whole{0, 0, 1, 1};
    if (texture) whole = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), whole);
}

const std::string& Sprite::name() const {
    static const std::string none = "(no texture)";
    return texture_ ? texture_->name() : none;
}

Rect Sprite::localBounds() const {
    // The pivot is a fraction of the size and lands on the origin: 0.5 of a width of 2 starts the
    // box at -1.
    const Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

TextureRegion Sprite::RegionFor(float widthPx, float heightPx) const {
    if (!texture_) return {};
    // The raster covers the whole texture, so scale the wanted size up to the whole picture.
    const float wholeW = widthPx * static_cast<float>(texture_->width()) / std::max(rect_.width, 1.0f);
    const float wholeH = heightPx * static_cast<float>(texture_->height()) / std::max(rect_.height, 1.0f);
    const Texture& raster = texture_->RasterFor(wholeW, wholeH);
    const Vec2 s = raster.rasterScale();
    // rect_ counts y from the bottom, the region from the top: with height 100, y 10 and rect
    // height 30, top is 60, or 120 at raster scale 2.
    const float top = static_cast<float>(texture_->height()) - (rect_.y + rect_.height);
    return {&raster, {rect_.x * s.x, top * s.y, rect_.width * s.x, rect_.height * s.y}};
}

}  // namespace engine
