// A balloon with two modes. Attached, it hangs on a hinge from the locomotive and the child
// steers it by tilting the device; pushed too far off the screen it bursts. A press detaches it
// for good: it straightens up, comes to the front and stops reacting to physics, and once let go
// it circles slowly around a point next to where it was released.
//
// Nothing else calls it: it works from presses, its frame step and the message "ResetZeroPoint".
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

class BaloonFlyingScript final : public engine::Component {
    ENGINE_COMPONENT(BaloonFlyingScript)
public:
    // The distance kept from the circling centre, and how far off it a balloon may be and
    // still only orbit.
    static constexpr float kCircleDiameter = 1.5f;
    static constexpr float kCircleTolerance = 0.15f;
    // An attached balloon farther from the screen centre than this many times the distance from
    // the world origin to the screen's top-right corner bursts.
    static constexpr float kBurstReach = 1.75f;

    bool activated = false;
    bool dragging = false;
    bool disconectionInProcess = false;
    engine::Vec3 zeroPoint;
    float currentSpeed = 20;  // degrees of orbit per second; also scales the approach
    float force = 70000;
    engine::Ref<engine::HingeJoint2D> joint;
    engine::Ref<engine::Rigidbody2D> rb;

    void ResetZeroPoint();
    void DissconnectWithLocomotive();
    // The frame step of an attached balloon: burst when far off, else steer by tilt.
    void GoToTarget();
    // The frame step of a detached balloon: approach the circle of that diameter, then orbit.
    void GoInCircle(float diameter);

    void Start() override;
    void Update() override;
    void OnPress() override;
    void OnRelease() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<BaloonFlyingScript>& ops);

private:
    bool IsFarOffScreen() const;
    void Burst();
    void SteerByTilt();
};

}  // namespace game
