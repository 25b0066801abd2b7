// A balloon of the balloon-rain bonus stage. It takes a random balloon colour and its own fall
// speed on its first frame; every press pops it at once, counts it in the game state and adds
// a point to the bonus counter. Presses are never locked: the rain is a free-for-all.
#pragma once

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class BaloonEmptyScript final : public engine::Component {
    ENGINE_COMPONENT(BaloonEmptyScript)
public:
    // Each balloon falls at its own pace: the template's gravity times a factor from this range.
    static constexpr float kMinGravityFactor = 0.8f;
    static constexpr float kMaxGravityFactor = 1.5f;

    bool rightAnswer = false;  // set on the first frame: every rain balloon is a hit
    engine::Ref<engine::SpriteRenderer> sr;

    void OnTouchLogic();
    // Explodes and removes the balloon, with no count and no message (for scene bindings).
    void DestroyBaloon();

    void Start() override;
    void OnPress() override { OnTouchLogic(); }
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<BaloonEmptyScript>& ops);
};

}  // namespace game
