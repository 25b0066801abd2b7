#include "game/balloons/rain_drift.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"

namespace game {

void RainDrift::FixedUpdate() {
    if (drifting) return;
    auto* body = GetComponent<engine::Rigidbody2D>();
    auto* picture = GetComponent<engine::SpriteRenderer>();
    if (!body || !picture || body->drag() <= 0) return;  // without drag it would never come to rest
    const engine::Rect shown = picture->worldBounds();
    if (shown.y + shown.height >= clearBelow) return;
    drifting = true;
    // Under linear drag d a sideways speed v carries the body v / d further before it stops.
    const float distance = lane - transform().position().x;
    const engine::Vec2 v = body->velocity();
    body->SetVelocity({distance * body->drag(), v.y});
}

void RainDrift::Fields(engine::FieldVisitor& f) {
    f("lane", lane);
    f("clearBelow", clearBelow);
    f("drifting", drifting);
}

}  // namespace game
