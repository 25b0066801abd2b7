#include "game/balloons/answer_balloon_spacing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/input/letter_ai_movement_script.h"

namespace game {

namespace {

// Away from `from`, as long as the share of `reach` that `at` is in by; nothing beyond it.
engine::Vec2 Away(engine::Vec2 at, engine::Vec2 from, float reach, float tieBreak) {
    const engine::Vec2 d{at.x - from.x, at.y - from.y};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (reach <= 0 || distance >= reach) return {0, 0};
    const float depth = 1 - distance / reach;
    // Two balloons on one spot part sideways, each to its own side.
    if (distance < 1e-4f) return {tieBreak * depth, 0};
    return {d.x / distance * depth, d.y / distance * depth};
}

// A little room beyond the outermost waypoints, so a nudge can take a balloon to the edge of its
// sky but never out of it.
constexpr float kSkyRoom = 0.3f;

}  // namespace

void AnswerBalloonSpacing::Start() {
    mover_ = gameObject()->GetComponent<LetterAIMovementScript>();
}

engine::Vec2 AnswerBalloonSpacing::Nudge(engine::Vec2 at) const {
    engine::Vec2 sum{0, 0};
    const float scale = transform().lossyScale().x;
    for (AnswerBalloonSpacing* other : engine::World::Current().FindObjectsOfType<AnswerBalloonSpacing>()) {
        if (other == this) continue;
        const float tieBreak = other->slot() < slot() ? 1.0f : -1.0f;
        const engine::Vec2 push = Away(at, other->transform().position().xy(), spacing * scale, tieBreak);
        sum = {sum.x + push.x, sum.y + push.y};
    }
    if (sun && sun->activeInHierarchy()) {
        // The sun keeps to its own side of the sky as it sinks: balloons make way for it, and
        // sideways as well, towards the middle, so that none is cornered against the sky's edge
        // below it.
        const engine::Vec2 from = sun->transform().position().xy();
        const engine::Vec2 push = Away(at, from, sunSpacing * scale, 1.0f);
        const float depth = std::sqrt(push.x * push.x + push.y * push.y);
        sum.x += push.x + (SkyMiddleX() >= from.x ? depth : -depth);
        sum.y += push.y;
    }
    return sum;
}

float AnswerBalloonSpacing::SkyMiddleX() const {
    const Box sky = Sky();
    return sky.valid ? (sky.x0 + sky.x1) / 2 : 0.0f;
}

AnswerBalloonSpacing::Box AnswerBalloonSpacing::Sky() const {
    Box box;
    if (!mover_) return box;
    for (const auto& waypoint : mover_->waypointsTransformList) {
        if (!waypoint) continue;
        const engine::Vec3 p = waypoint->position();
        box.x0 = std::min(box.x0, p.x), box.x1 = std::max(box.x1, p.x);
        box.y0 = std::min(box.y0, p.y), box.y1 = std::max(box.y1, p.y);
        box.valid = true;
    }
    return box;
}

// Each axis of the step is dropped where it would take the balloon farther out of the box
// around its mover's waypoints.
engine::Vec2 AnswerBalloonSpacing::KeptInTheSky(engine::Vec2 at, engine::Vec2 step) const {
    const Box sky = Sky();
    if (!sky.valid) return step;
    const auto keep = [](float v, float dv, float lo, float hi) {
        const float next = v + dv;
        return (next < lo && dv < 0) || (next > hi && dv > 0) ? 0.0f : dv;
    };
    return {keep(at.x, step.x, sky.x0 - kSkyRoom, sky.x1 + kSkyRoom),
            keep(at.y, step.y, sky.y0 - kSkyRoom, sky.y1 + kSkyRoom)};
}

void AnswerBalloonSpacing::FixedUpdate() {
    // Only balloons that drift are kept apart; a balloon not yet set off stays where it is put.
    if (!mover_ || !mover_->Active) return;
    const engine::Vec3 position = transform().position();
    const engine::Vec2 nudge = Nudge(position.xy());
    if (nudge.x == 0 && nudge.y == 0) return;
    const float speed = push * static_cast<float>(std::max(1, mover_->DefaultMovementSpeedLevel));
    const float dt = engine::Time::fixedDeltaTime();
    const engine::Vec2 step = KeptInTheSky(position.xy(), {nudge.x * speed * dt, nudge.y * speed * dt});
    transform().SetPosition({position.x + step.x, position.y + step.y, position.z});
}

void AnswerBalloonSpacing::Fields(engine::FieldVisitor& f) {
    f("spacing", spacing);
    f("sunSpacing", sunSpacing);
    f("push", push);
    f("sun", sun);
}

}  // namespace game
