// What both kinds of balloon do when they burst: the explosion in the balloon's current colour,
// at its world position, through the effects manager.
#pragma once

#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"

namespace game::BalloonColor {

// The colour the balloon shows: its sprite renderer's, or `fallback` without one.
engine::Color Shown(const engine::SpriteRenderer* sr, engine::Color fallback);

// The coloured explosion at `position`: the press form (immediate) or the removal form. Nothing
// happens while there is no effects manager (a level opened without the boot scene).
void ExplodeOnPress(engine::Vec3 position, engine::Color color);
void ExplodeOnRemoval(engine::Vec3 position, engine::Color color);

}  // namespace game::BalloonColor
