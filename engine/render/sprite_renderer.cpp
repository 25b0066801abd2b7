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

uint64_t SpriteRenderer::DrawState() const {
    StateHash h;
    h.Add(static_cast<const void*>(sprite.get())).Add(color).Add(flipX).Add(flipY);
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
