// Keeps the three answer balloons of a task from covering each other's numbers, and from
// drifting over the sun. Each physics step a balloon nearer than `spacing` to another answer
// balloon, or nearer than `sunSpacing` to the sun, is eased away from it (from the sun sideways,
// towards the middle of the sky), the faster the deeper it is in. Its mover still picks its waypoints and steers for them exactly as before; this only
// adds a nudge, and never one that takes a balloon farther out of the sky its waypoints span.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class LetterAIMovementScript;

class AnswerBalloonSpacing final : public engine::Component {
    ENGINE_COMPONENT(AnswerBalloonSpacing)
public:
    float spacing = 1.7f;     // centre to centre, world units
    float sunSpacing = 1.7f;  // from the sun's centre
    float push = 4.0f;        // units a second when two centres meet, times the difficulty
    engine::Ref<engine::GameObject> sun;

    // Where the neighbours push a balloon at `at` (a sum of directions, each as long as the
    // share of the spacing it is in by).
    engine::Vec2 Nudge(engine::Vec2 at) const;

    void Start() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // The box around the mover's waypoints.
    struct Box {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        bool valid = false;
    };
    Box Sky() const;
    float SkyMiddleX() const;
    engine::Vec2 KeptInTheSky(engine::Vec2 at, engine::Vec2 step) const;
    engine::Ref<LetterAIMovementScript> mover_;
};

}  // namespace game
