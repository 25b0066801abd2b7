/*
 * Passes a burst's position and colour on to the shared SpecialEffectsHelper, which is looked up
 * again on each call rather than kept, so a helper that appears later is picked up by the next
 * burst.
 */
#include "game/balloons/balloon_color.h"

#include "game/effects/special_effects_helper.h"

namespace game::BalloonColor {

engine::Color Shown(const engine::SpriteRenderer* sr, engine::Color fallback) {
    return sr ? sr->color : fallback;
}

void ExplodeOnPress(engine::Vec3 position, engine::Color color) {
    if (SpecialEffectsHelper* effects = SpecialEffectsHelper::Instance.get())
        effects->TargetHitWithPenColorExplosionLetterRightCollorNoDelay(position, color);
}

void ExplodeOnRemoval(engine::Vec3 position, engine::Color color) {
    if (SpecialEffectsHelper* effects = SpecialEffectsHelper::Instance.get())
        effects->TargetHitWithPenColorExplosionLetterRightCollor(position, color);
}

}  // namespace game::BalloonColor
