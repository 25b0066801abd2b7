/*
 * Puts a sprite into the world through its object's matrix, for drawing and for bounds. The
 * sprite's rectangle has its pivot at the origin, so the matrix alone positions it, and flips
 * mirror about that point. Without a sprite, the bounds shrink to an empty rectangle at the
 * object's position.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/painter.h"

#include <algorithm>

namespace engine {

Rect SpriteRenderer::worldBounds() const {
    const Affine2D m = transform().WorldMatrix();
    if (!sprite) return {m.tx, m.ty, 0, 0};
    return WorldBoundsOf(sprite->localBounds(), m);
}

void SpriteRenderer::Draw(Painter& painter, const Affine2D& worldToScreen) {
    if (!sprite || !sprite->texture()) return;
    painter.DrawSprite(*sprite.get(), worldToScreen * transform().WorldMatrix(), color, flipX, flipY);
}

// A flip mirrors the sprite about its pivot, so a sprite whose pivot is off its centre paints
// beside its unflipped bounds.
bool SpriteRenderer::PaintedBounds(Rect* out) const {
    if (!sprite || !sprite->texture()) {
        *out = {transform().WorldMatrix().tx, transform().WorldMatrix().ty, 0, 0};  // paints nothing
        return true;
    }
    Rect local = sprite->localBounds();
    // Mirroring turns the old right edge into the new left one: x -1 with width 4 spans -1 to 3,
    // and becomes -3 to 1.
    if (flipX) local.x = -(local.x + local.width);
    if (flipY) local.y = -(local.y + local.height);
    *out = WorldBoundsOf(local, transform().WorldMatrix());
    return true;
}

uint64_t SpriteRenderer::DrawState() const {
    StateHash h;
    h.Add(static_cast<const void*>(sprite.get())).Add(color).Add(uint64_t{flipX} | uint64_t{flipY} << 1);
    // Texture::Apply raises the version, so new pixels change the hash though the sprite pointer
    // stays the same.
    if (sprite && sprite->texture()) h.Add(sprite->texture()->version());
    return h.value();
}

void SpriteRenderer::Fields(FieldVisitor& f) {
    Renderer::Fields(f);
    f("sprite", sprite);
    f("color", color);
    f("flipX", flipX);
    f("flipY", flipY);
}

}  // namespace engine
