#include "game/visuals/repeat_sprite_boundary.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"

namespace game {

void RepeatSpriteBoundary::Awake() {
    sprite = GetComponent<engine::SpriteRenderer>();
    const float scaleY = transform().localScale().y;
    if (!sprite || scaleY == 0) {
        engine::Log::Warning("RepeatSpriteBoundary on " + gameObject()->path() +
                             (sprite ? " is scaled to nothing" : " has no SpriteRenderer"));
        return;
    }
    const float height = sprite->bounds().height;
    const float step = height / scaleY;  // the sprite's own height
    // As many of the sprite's own height as fill the strip (for a sprite one unit tall, the
    // strip's height in units); counting units for every sprite left a 2.5-unit strip of
    // half-unit copies one unit long.
    int pieces = step > 0 ? engine::Mathf::RoundToInt(height / step) : 1;
    if (pieces > kMaxPieces) {
        engine::Log::Warning("RepeatSpriteBoundary on " + gameObject()->path() + ": " +
                             std::to_string(pieces) + " pieces asked for; making " +
                             std::to_string(kMaxPieces));
        pieces = kMaxPieces;
    }
    const engine::Vec3 top = transform().position();
    engine::GameObject* first = MakeFirstPiece();
    for (int i = 1; i < pieces; ++i) {
        engine::GameObject* piece =
            engine::Instantiate(first, top - engine::Vec3{0, step * static_cast<float>(i), 0}, 0);
        if (piece) piece->transform().SetParent(&transform(), true);
    }
    first->transform().SetParent(&transform(), true);
    sprite->SetEnabled(false);
}

// A plain object showing the same sprite (in the same colour and drawing order) at the strip's top.
engine::GameObject* RepeatSpriteBoundary::MakeFirstPiece() {
    engine::GameObject* piece = engine::World::Current().CreateObject(kPieceName);
    piece->transform().SetPosition(transform().position());
    auto* copy = piece->AddComponent<engine::SpriteRenderer>();
    copy->sprite = sprite->sprite;
    copy->color = sprite->color;
    copy->sortingLayerName = sprite->sortingLayerName;
    copy->sortingOrder = sprite->sortingOrder;
    copy->flipX = sprite->flipX;
    copy->flipY = sprite->flipY;
    return piece;
}

}  // namespace game
