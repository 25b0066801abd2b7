/*
 * Mirrors a rigid body component onto a Box2D body that exists while the component is enabled.
 * Setters store the value in a field and pass it on if there is a body, so settings made while
 * disabled take effect when CreateBody runs. Each step the physics world pulls changed transform
 * poses, applies the mass, calls BeforeStep for forces and move targets, and after stepping calls
 * AfterStep to write the pose back. The remembered transform pose is what tells a move made by
 * game code from one written here.
 */
#include "engine/physics/rigidbody_2d.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"

namespace engine {
using namespace physics_detail;

namespace {
b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    DestroyBody();
}

void Rigidbody2D::OnEnable() {
    CreateBody(World::Current().System<PhysicsWorld>());
}

void Rigidbody2D::OnDisable() {
    DestroyBody();
}

void Rigidbody2D::CreateBody(PhysicsWorld& world) {
    // A second call does nothing, so a component has at most one body.
    if (body_) return;
    world_ = &world;
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position = physics_detail::ToB2(transform().position().xy());
    def.angle = ToRadians(transform().rotation());
    def.linearVelocity = physics_detail::ToB2(velocity_);
    def.angularVelocity = ToRadians(angularVelocity_);
    def.gravityScale = gravityScale_;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = freezeRotation_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world.box2d().CreateBody(&def);
    massDirty_ = true;
    // The body starts at the transform's pose, so the next sync must not take that pose for a
    // move.
    RememberTransformPose();
    world.Add(*this);
    // Colliders already here move onto the new body now, so that its mass is right at once.
    for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>()) {
        // A collider with no world_ has not joined the physics world and is skipped.
        if (c->world_) c->Refresh(world);
    }
    ApplyMass();
}

void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    // The velocities are saved first, so a body that is disabled and enabled again carries on with
    // its motion. ReleaseBody then has to come before Box2D's DestroyBody, while colliders and
    // pins can still let go of a live body. The early return lets the destructor follow OnDisable
    // without a second teardown.
    velocity_ = FromB2(body_->GetLinearVelocity());
    angularVelocity_ = ToDegrees(body_->GetAngularVelocity());
    world_->ReleaseBody(body_);
    world_->box2d().DestroyBody(body_);
    world_->Remove(*this);
    body_ = nullptr;
    world_ = nullptr;
    moveTarget_.reset();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (type == RigidbodyType2D::Kinematic) {
        velocity_ = {};
        angularVelocity_ = 0;
    }
    if (!body_) return;
    body_->SetType(ToB2(type));
    if (type == RigidbodyType2D::Kinematic) {
        body_->SetLinearVelocity({0, 0});
        body_->SetAngularVelocity(0);
    }
    // Box2D's SetType recomputes the mass from the shapes, so the set mass must be applied again.
    massDirty_ = true;
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float mass) {
    // The negated test also refuses NaN; the old mass stays in force.
    if (!(mass > 0)) {
        Log::Warning("Rigidbody2D on " + gameObject()->path() + ": a mass must be above 0");
        return;
    }
    mass_ = mass;
    massDirty_ = true;
    ApplyMass();
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag < 0 ? 0 : drag;
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag < 0 ? 0 : drag;
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) body_->SetFixedRotation(freeze);
}

Vec2 Rigidbody2D::velocity() const {
    // The step changes the body's velocity and not the field, so the field counts just while there
    // is no body.
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (bodyType_ == RigidbodyType2D::Static) return;
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(physics_detail::ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? ToDegrees(body_->GetAngularVelocity()) : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (bodyType_ == RigidbodyType2D::Static) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(ToRadians(degreesPerSecond));
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    // A full sync and not just ApplyMass, because the mass data is computed from the shapes and
    // those must be current first.
    if (massDirty_) world_->SyncTransforms();  // the push depends on the mass
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(physics_detail::ToB2(force), true);
    else
        body_->ApplyForceToCenter(physics_detail::ToB2(force), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    if (massDirty_) world_->SyncTransforms();
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vec2 position) {
    // Takes effect in the next BeforeStep; a later call before then replaces the target.
    moveTarget_ = position;
}

Vec2 Rigidbody2D::position() const {
    return body_ ? FromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
    return body_ ? ToDegrees(body_->GetAngle()) : transform().rotation();
}

// ---- kept in step by the physics world ------------------------------------------------------

void Rigidbody2D::RememberTransformPose() {
    syncedPosition_ = transform().position().xy();
    syncedRotation_ = transform().rotation();
}

void Rigidbody2D::PullPoseFromTransform() {
    const Vec2 p = transform().position().xy();
    const float r = transform().rotation();
    // Exact comparison works because the remembered values were read from the transform itself, so
    // rounding between degrees and radians cannot look like a move. A real change teleports the
    // body and keeps its velocity.
    if (p == syncedPosition_ && r == syncedRotation_) return;
    body_->SetTransform(physics_detail::ToB2(p), ToRadians(r));
    body_->SetAwake(true);
    RememberTransformPose();
}

// Box2D gives a body the mass of its shapes at density 1; the set mass scales that (and the
// rotational inertia with it), so a body keeps its mass whatever its colliders' sizes.
void Rigidbody2D::ApplyMass() {
    if (!massDirty_ || !body_) return;
    // Cleared before the type check, so other body types do not stay dirty; SetBodyType sets it
    // again on a change to Dynamic.
    massDirty_ = false;
    if (body_->GetType() != b2_dynamicBody) return;
    // Goes back to the shapes' own mass first, or the factor would be taken from an already scaled
    // one. Shapes of mass 2 with a set mass of 6 give a factor of 3, and the inertia is tripled to
    // match. Without any shape mass the factor is 0, which avoids dividing by zero.
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    const float factor = data.mass > 0 ? mass_ / data.mass : 0;
    data.I *= factor;
    data.mass = mass_;
    body_->SetMassData(&data);
}

void Rigidbody2D::BeforeStep(float dt) {
    // Box2D clears forces after a step, so a constant force is added anew for each one.
    if (constantForce_.x != 0 || constantForce_.y != 0) AddForce(constantForce_);
    if (!moveTarget_) return;
    if (bodyType_ == RigidbodyType2D::Kinematic) {
        velocityBeforeMove_ = FromB2(body_->GetLinearVelocity());
        // A kinematic body is moved by velocity so that it pushes what lies in its way instead of
        // jumping past it. A target 0.1 ahead with dt 0.02 gives a speed of 5. The target is kept
        // for AfterStep to finish the move.
        const Vec2 sweep = (*moveTarget_ - FromB2(body_->GetPosition())) / dt;
        body_->SetLinearVelocity(physics_detail::ToB2(sweep));
    } else {
        body_->SetTransform(physics_detail::ToB2(*moveTarget_), body_->GetAngle());
        // Already there after the teleport; a target left set would make AfterStep treat this as a
        // sweep.
        moveTarget_.reset();
    }
}

void Rigidbody2D::AfterStep() {
    if (moveTarget_) {
        // Lands exactly on the target, whatever rounding the step left, and gives back the earlier
        // velocity; otherwise the body would go on at the sweep speed.
        body_->SetTransform(physics_detail::ToB2(*moveTarget_), body_->GetAngle());
        body_->SetLinearVelocity(physics_detail::ToB2(velocityBeforeMove_));
        moveTarget_.reset();
    }
    if (bodyType_ != RigidbodyType2D::Static) WritePoseToTransform();
}

void Rigidbody2D::WritePoseToTransform() {
    Transform& t = transform();
    const Vec2 p = FromB2(body_->GetPosition());
    // Physics has no z, so the transform keeps its own.
    t.SetPosition({p.x, p.y, t.position().z});
    if (!freezeRotation_) t.SetRotation(ToDegrees(body_->GetAngle()));
    // Without this the next sync would take the pose just written for a move by game code and
    // teleport the body to it.
    RememberTransformPose();
}

// ---- data -----------------------------------------------------------------------------------

void Rigidbody2D::Fields(FieldVisitor& f) {
    // Properties go through their setters so that a loaded or `set` value reaches the body.
    auto type = bodyType_;
    f("bodyType", type);
    SetBodyType(type);
    bool kinematic = isKinematic();
    f("isKinematic", kinematic);
    // Called just for a changed value: SetIsKinematic chooses between Kinematic and Dynamic, so an
    // unconditional call would lose a Static type.
    if (kinematic != isKinematic()) SetIsKinematic(kinematic);
    float v = gravityScale_;
    f("gravityScale", v);
    if (v != gravityScale_) SetGravityScale(v);
    v = mass_;
    f("mass", v);
    if (v != mass_) SetMass(v);
    v = drag_;
    f("drag", v);
    if (v != drag_) SetDrag(v);
    v = angularDrag_;
    f("angularDrag", v);
    if (v != angularDrag_) SetAngularDrag(v);
    bool freeze = freezeRotation_;
    f("freezeRotation", freeze);
    if (freeze != freezeRotation_) SetFreezeRotation(freeze);
    Vec2 vel = velocity();
    f("velocity", vel);
    // Has to follow the body type, since a switch to Kinematic clears the velocity and a Static
    // body ignores SetVelocity.
    if (!(vel == velocity())) SetVelocity(vel);
    v = angularVelocity();
    f("angularVelocity", v);
    if (v != angularVelocity()) SetAngularVelocity(v);
    // Needs no setter, as BeforeStep reads the field at each step.
    f("constantForce", constantForce_);
}

}  // namespace engine
