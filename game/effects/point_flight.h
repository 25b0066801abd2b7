// The flight of a rocket or a tint shot: it steers towards a fixed point and, once it has come
// within 0.3 units of it, stops turning for good and flies straight on. Its turning grows with
// the square of its speed: a slow one turns sluggishly, a fast one snaps onto the point.
// RocketScript and TintScript are this flight under the names scene data gives them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class PointFlight : public engine::Component {
public:
    static constexpr float kArrivalDistance = 0.3f;

    engine::Vec3 targetVector;
    engine::Vec3 targetWorldPos;
    engine::Vec3 penWorldPos;
    bool stopRotation = false;
    float SmoothRotation = 0.5f;
    float defaultSpeed = 4;
    float maxSpeed = 8;
    float minSpeed = 1;
    float maxAcceleration = 5;
    float currentSpeed = 0;

    // Eases the speed one frame towards defaultSpeed and returns it.
    float Speed();
    void GoToTarget();

    void Start() override { targetWorldPos = {targetVector.x, targetVector.y, 0}; }
    void Update() override { GoToTarget(); }
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace game
