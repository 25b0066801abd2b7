// Makes an object (an answer balloon) wander from waypoint to waypoint: it steers straight at a
// randomly chosen waypoint with a speed that eases towards a slow cruise, crawls while it passes
// over any waypoint, and picks a new target when it reaches a waypoint with its target's tag.
// The level difficulty multiplies every speed. It runs in the physics steps, once switched on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace game {

class LetterAIMovementScript final : public engine::Component {
    ENGINE_COMPONENT(LetterAIMovementScript)
public:
    static constexpr const char* kWaypointName = "Waypoint_AI_letter";
    static constexpr int32_t kWaypointLayerMask = 1 << 11;

    bool Active = false;
    int32_t DefaultMovementSpeedLevel = 1;
    int32_t maskWaypoints = kWaypointLayerMask;
    // Where the waypoints lie; unset, the whole scene is searched.
    engine::Ref<engine::Transform> waypointsHolder;
    std::vector<engine::Ref<engine::Transform>> waypointsTransformList;
    engine::Ref<engine::GameObject> tarGO;
    float defaultSpeed = 0.72f;
    float maxSpeed = 1.44f;
    float minSpeed = 0.2376f;
    float maxAcceleration = 1.3f;
    float currentSpeed = 0;
    float TimerDelayAccelerationAfterHit = 0.4f;
    float _timer = 0;

    // A new target drawn from the waypoints (it may be the same one again).
    void GenerateRandomWaypoint();
    // The effective speed: currentSpeed times the difficulty.
    float Speed() const { return currentSpeed * static_cast<float>(DefaultMovementSpeedLevel); }
    void GoToTargetWaypoint();

    void Start() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<LetterAIMovementScript>& ops);

private:
    void CollectWaypoints();
    void AdjustSpeedInTheOpen(float dt);
};

}  // namespace game
