// A body moved by the physics world. Dynamic bodies fall, collide and write their position and
// z rotation back to the transform after each step; kinematic and static bodies take their pose
// from the transform before each step (a kinematic body also moves by its own velocity).
// Moving the transform of a dynamic body by hand teleports the body there at the next step or
// query. The Box2D body exists only while the component is enabled on an active object.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

enum class ForceMode2D {
    Force = 0,    // newtons, summed until the next step, then cleared
    Impulse = 1,  // newton-seconds, changes the velocity at once
};

class Rigidbody2D final : public Component {
    ENGINE_COMPONENT(Rigidbody2D)
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    // Kinematic: not moved by gravity or forces. Turning it on stops the body (velocities zeroed)
    // so that it stays where its transform puts it; turning it off makes the body dynamic.
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic);

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float mass() const { return mass_; }
    void SetMass(float mass);  // kilograms; values of 0 or less are refused
    float drag() const { return drag_; }
    void SetDrag(float drag);  // linear damping per second
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    Vec2 velocity() const;  // world units per second
    void SetVelocity(Vec2 velocity);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);

    // A force pushed at the centre of mass on every step while it is not zero.
    Vec2 constantForce() const { return constantForce_; }
    void SetConstantForce(Vec2 force) { constantForce_ = force; }
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to `position` during the next step: a kinematic body sweeps there (pushing
    // what is in the way), a dynamic or static one is placed there.
    void MovePosition(Vec2 position);

    Vec2 position() const;   // the body's world position (the transform's until a body exists)
    float rotation() const;  // degrees
    bool hasBody() const { return body_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend class HingeJoint2D;

    void CreateBody(PhysicsWorld& world);
    void DestroyBody();
    void PullPoseFromTransform();
    void ApplyMass();
    void BeforeStep(float dt);
    void AfterStep();
    void WritePoseToTransform();
    void RememberTransformPose();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    Vec2 constantForce_;
    // Kept while there is no body, handed to the body when it is made.
    Vec2 velocity_;
    float angularVelocity_ = 0;

    b2Body* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    bool massDirty_ = true;
    std::optional<Vec2> moveTarget_;
    Vec2 velocityBeforeMove_;
    // The transform pose last given to or taken from the body; a difference means the transform
    // was moved by something else and the body must follow.
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
};

}  // namespace engine
