// A fireworks rocket. It brakes for a moment after launch, then speeds up towards a cruising
// speed of its own and steers towards its target point, circling back once past it; it never
// stops by itself. Whenever its object is removed it posts "StartBallonRain" with 2: the seconds
// of rain balloons each rocket adds to the bonus stage (unless it is one that is only for the look).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class PenRocketRainMovementScript final : public engine::Component {
    ENGINE_COMPONENT(PenRocketRainMovementScript)
public:
    static constexpr int32_t kRainSeconds = 2;
    // Each rocket cruises at defaultSpeed times a factor from this range.
    static constexpr float kMinCruiseFactor = 0.7f;
    static constexpr float kMaxCruiseFactor = 1.3f;

    engine::Ref<engine::GameObject> tarGO;  // its position on the first frame is the target
    engine::Vec3 targetOffset;              // ... moved by this
    bool startsRain = true;                 // false: a rocket for the look, whose removal starts nothing
    engine::Vec3 targetWorldPos;
    engine::Vec3 penWorldPos;
    bool _goToWaypoint = false;
    float SmoothRotation = 3;
    float defaultSpeed = 3.5f;
    float maxSpeed = 5;
    float minSpeed = 1;
    float maxAcceleration = 6;
    float currentSpeed = 0;
    float _timer = 0.4f;  // seconds of braking after launch

    float Speed() const { return currentSpeed; }
    void GoToTargetWaypoint();

    void Start() override;
    void Update() override { GoToTargetWaypoint(); }
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace game
