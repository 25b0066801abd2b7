#include "game/balloons/baloon_flying_script.h"

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/messages/notification_bus.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/camera_fit.h"
#include "engine/tween/tween_system.h"
#include "game/effects/rocket_flight.h"
#include "game/effects/special_effects_helper.h"

namespace game {

namespace {
// Where the circling centre is put at the start and by "ResetZeroPoint": just above the balloon.
constexpr engine::Vec3 kAbove{0, 0.1f, 0};
// After a release the centre lies this far from the balloon, away from the screen centre, so
// the balloon first drifts back onto the screen before it orbits.
constexpr float kReleaseOffset = 0.005f;
// The tilt's pull has an upward bias.
constexpr engine::Vec2 kLift{0, 0.8f};
constexpr float kPullScale = 1.3f;
// A detached balloon approaches its circle at currentSpeed x this, 1 unit/s at the default speed.
constexpr float kApproachScale = 0.05f;
constexpr float kStraightenSeconds = 0.3f;
constexpr int32_t kFrontOrder = 100;
}  // namespace

void BaloonFlyingScript::Start() {
    rb = GetComponent<engine::Rigidbody2D>();
    currentSpeed = 20;
    zeroPoint = transform().position() + kAbove;
    joint = GetComponent<engine::HingeJoint2D>();
    if (joint) joint->SetEnabled(activated);
    engine::Bus().Register(this, "ResetZeroPoint");
}

void BaloonFlyingScript::ResetZeroPoint() {
    zeroPoint = transform().position() + kAbove;
}

void BaloonFlyingScript::Update() {
    if (activated)
        GoToTarget();
    else if (!dragging && !disconectionInProcess)
        GoInCircle(kCircleDiameter);
    // A detached balloon that is held is left to whatever drags it.
}

void BaloonFlyingScript::OnPress() {
    dragging = true;
    if (activated) DissconnectWithLocomotive();
}

void BaloonFlyingScript::OnRelease() {
    dragging = false;
    const engine::Vec3 at = transform().position();
    const engine::Vec2 towardsCentre =
        engine::CameraFit::WorldPoint(engine::CameraFit::Anchor::Center).xy() - at.xy();
    // Released exactly at the screen centre the direction is zero: the centre is the balloon's
    // own position, and it stays there.
    zeroPoint = at - engine::Vec3(engine::Mathf::Normalize(towardsCentre) * kReleaseOffset);
    disconectionInProcess = false;
}

void BaloonFlyingScript::DissconnectWithLocomotive() {
    // A press can arrive in the balloon's very first frame, before its Start.
    if (!rb) rb = GetComponent<engine::Rigidbody2D>();
    if (!joint) joint = GetComponent<engine::HingeJoint2D>();
    if (joint) joint->SetEnabled(false);
    if (auto* sr = GetComponent<engine::SpriteRenderer>()) {
        sr->sortingLayerName = "Foreground";
        sr->sortingOrder = kFrontOrder;
    }
    if (rb) {
        rb->SetConstantForce({});
        rb->SetIsKinematic(true);
    }
    activated = false;
    engine::Tweens().LocalRotate(transform(), 0, kStraightenSeconds, true);
    disconectionInProcess = true;
}

// ---- attached ---------------------------------------------------------------------------------

void BaloonFlyingScript::GoToTarget() {
    if (IsFarOffScreen())
        Burst();
    else
        SteerByTilt();
}

bool BaloonFlyingScript::IsFarOffScreen() const {
    using engine::CameraFit;
    const engine::Vec2 centre = CameraFit::WorldPoint(CameraFit::Anchor::Center).xy();
    const engine::Vec2 corner = CameraFit::WorldPoint(CameraFit::Anchor::TopRight).xy();
    return (transform().position().xy() - centre).SqrLength() > (corner * kBurstReach).SqrLength();
}

void BaloonFlyingScript::Burst() {
    if (gameObject()->destroyPending()) return;
    if (SpecialEffectsHelper* effects = SpecialEffectsHelper::Instance.get())
        effects->TargetHitWithPenColorExplosionLetterRightCollor(transform().position(),
                                                                 engine::Color::Black());
    if (joint) joint->SetEnabled(false);
    engine::Bus().Post(this, "LetterCrashed");
    engine::Destroy(gameObject());
}

void BaloonFlyingScript::SteerByTilt() {
    const engine::Vec3 a = engine::Input::acceleration();
    const engine::Vec2 v{-a.x, -a.y};
    RocketFlight::TurnAlong(transform(), v, engine::Time::deltaTime());
    // A flat device gives no pull at all; the more it is tilted the harder the pull.
    if (rb) rb->SetConstantForce((v + kLift) * (v.Length() * kPullScale * force));
}

// ---- detached ---------------------------------------------------------------------------------

void BaloonFlyingScript::GoInCircle(float diameter) {
    const engine::Vec3 at = transform().position();
    const engine::Vec3 offset = zeroPoint - at;
    const float off = offset.Length() - diameter;
    const engine::Vec3 step =
        engine::Mathf::Normalize(offset) * (engine::Time::deltaTime() * currentSpeed * kApproachScale);
    if (off > kCircleTolerance) {
        transform().SetLocalPosition(transform().localPosition() + step);
    } else if (off < -kCircleTolerance) {
        transform().SetLocalPosition(transform().localPosition() - step);
    } else {
        // Orbit counter-clockwise about the centre; the balloon keeps its own orientation.
        const engine::Vec2 around =
            engine::Mathf::Rotate((at - zeroPoint).xy(), currentSpeed * engine::Time::deltaTime());
        transform().SetPosition({zeroPoint.x + around.x, zeroPoint.y + around.y, at.z});
    }
}

// ---- data -------------------------------------------------------------------------------------

void BaloonFlyingScript::Fields(engine::FieldVisitor& f) {
    f("activated", activated);
    f("dragging", dragging);
    f("disconectionInProcess", disconectionInProcess);
    f("zeroPoint", zeroPoint);
    f("currentSpeed", currentSpeed);
    f("force", force);
    f("joint", joint);
    f("rb", rb);
}

void BaloonFlyingScript::Operations(engine::OperationTable<BaloonFlyingScript>& ops) {
    ops("ResetZeroPoint", &BaloonFlyingScript::ResetZeroPoint);
    ops("DissconnectWithLocomotive", &BaloonFlyingScript::DissconnectWithLocomotive);
}

}  // namespace game
