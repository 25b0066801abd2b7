// Fills a tall strip (a trunk, a pole) whose height was set by scaling the object: when it is
// created it replaces its own stretched sprite with a column of copies at the sprite's own
// size, one for each whole unit of the strip's height, from its position downwards.
#pragma once

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class RepeatSpriteBoundary final : public engine::Component {
    ENGINE_COMPONENT(RepeatSpriteBoundary)
public:
    static constexpr const char* kPieceName = "RepeatedSprite";
    static constexpr int kMaxPieces = 1000;  // a strip a thousand units tall is a slip

    engine::Ref<engine::SpriteRenderer> sprite;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override { f("sprite", sprite); }

private:
    engine::GameObject* MakeFirstPiece();
};

}  // namespace game
