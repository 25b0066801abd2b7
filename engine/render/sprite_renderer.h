// Draws a sprite at its object's transform, tinted by color (white leaves the art as it is).
#pragma once

#include "engine/data/assets.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer final : public Renderer {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    AssetRef<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    void SetSprite(std::shared_ptr<Sprite> s) { sprite.Set(std::move(s)); }

    // The world rectangle the sprite covers (the object's rotation and scale included);
    // an empty rectangle at the object's position when there is no sprite.
    Rect bounds() const { return worldBounds(); }
    Rect worldBounds() const override;
    void Draw(Painter& painter, const Affine2D& worldToScreen) override;
    uint64_t DrawState() const override;
    bool PaintedBounds(Rect* out) const override;

    void Fields(FieldVisitor& f) override;
};

}  // namespace engine
