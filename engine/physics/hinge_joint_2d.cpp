/*
 * Pins this object's rigid body to another one, or to a fixed point of the world, with a Box2D
 * revolute joint. Refresh compares a freshly made Layout with the one the joint was built from and
 * rebuilds the joint when they differ. MakeLayout also fills in connectedAnchor when that is
 * automatic, but just while no joint exists. Body A is the connected side and body B is this
 * object's own.
 */
#include "engine/physics/hinge_joint_2d.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {
using namespace physics_detail;

namespace {
// A point of an object's local space in the frame of its body (which has no scale).
Vec2 ToBodyFrame(const Transform& t, Vec2 local) {
    // With scale (2, 1) the local point (0.5, 0) becomes (1, 0).
    const Vec3 s = t.lossyScale();
    return {local.x * s.x, local.y * s.y};
}
}  // namespace

HingeJoint2D::~HingeJoint2D() {
    DropJoint();
}

void HingeJoint2D::OnEnable() {
    world_ = &World::Current().System<PhysicsWorld>();
    world_->Add(*this);
    Refresh(*world_);
}

void HingeJoint2D::OnDisable() {
    // Has to run while world_ is still set, because DropJoint destroys the joint through it.
    DropJoint();
    if (world_) world_->Remove(*this);
    world_ = nullptr;
}

bool HingeJoint2D::MakeLayout(PhysicsWorld& world, Layout& out) {
    auto* own = GetComponent<Rigidbody2D>();
    if (!own || !own->body_) return false;
    Rigidbody2D* other = connectedBody.get();
    // Box2D does not allow a joint from a body to itself.
    if (other == own) return false;
    if (other && !other->body_) return false;  // the connected body is switched off: no pin
    // Worked out while there is no joint, then left alone; following the moving bodies would
    // change the layout and rebuild the joint again and again.
    if (!joint_ && autoConfigureConnectedAnchor) {
        const Vec3 at = transform().TransformPoint(Vec3(anchor));
        connectedAnchor = other ? other->transform().InverseTransformPoint(at).xy() : at.xy();
    }
    out.bodyA = other ? other->body_ : &world.anchorBody();
    out.bodyB = own->body_;
    // Without a connected body, connectedAnchor is a world point and takes no scale.
    out.localA = other ? ToBodyFrame(other->transform(), connectedAnchor) : connectedAnchor;
    out.localB = ToBodyFrame(transform(), anchor);
    out.collide = enableCollision;
    return true;
}

void HingeJoint2D::Refresh(PhysicsWorld& world) {
    Layout layout;
    if (!MakeLayout(world, layout)) {
        DropJoint();
        return;
    }
    if (joint_ && !(layout == layout_)) {
        // Made again; with autoConfigureConnectedAnchor the connected anchor is worked out anew,
        // so an anchor set just after the component was added pins where the bodies are.
        DropJoint();
        // joint_ is null by now, which lets this second call set the automatic anchor.
        if (!MakeLayout(world, layout)) return;
    }
    if (!joint_) CreateJoint(world, layout);
    // Limits are not part of the layout, so they can change on a live joint without a rebuild.
    ApplyLimits();
}

void HingeJoint2D::ApplyLimits() {
    auto* revolute = static_cast<b2RevoluteJoint*>(joint_);
    revolute->EnableLimit(useLimits);
    // Box2D requires lower <= upper, so swapped settings are put in order: 30 and -45 become -45
    // to 30.
    revolute->SetLimits(ToRadians(std::min(lowerAngle, upperAngle)),
                        ToRadians(std::max(lowerAngle, upperAngle)));
}

void HingeJoint2D::CreateJoint(PhysicsWorld& world, const Layout& layout) {
    b2RevoluteJointDef def;
    def.bodyA = layout.bodyA;
    def.bodyB = layout.bodyB;
    def.localAnchorA = ToB2(layout.localA);
    def.localAnchorB = ToB2(layout.localB);
    // Makes the pose at creation the zero of the joint angle. With A at 10 and B at 30 degrees the
    // angle reads 0, and turning B to 50 makes it 20. A rebuilt joint starts from zero again, and
    // the limits count from there.
    def.referenceAngle = layout.bodyB->GetAngle() - layout.bodyA->GetAngle();
    def.collideConnected = layout.collide;
    joint_ = world.box2d().CreateJoint(&def);
    layout_ = layout;
}

void HingeJoint2D::DropJoint() {
    if (!joint_ || !world_) return;
    world_->box2d().DestroyJoint(joint_);
    joint_ = nullptr;
}

// Box2D destroys a body's joints along with the body, so joint_ would dangle if a body it uses
// went first.
bool HingeJoint2D::Uses(const b2Body* body) const {
    return joint_ && (layout_.bodyA == body || layout_.bodyB == body);
}

float HingeJoint2D::jointAngle() const {
    return joint_ ? ToDegrees(static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle()) : 0;
}

Vec2 HingeJoint2D::anchorWorld() const {
    // Without a joint, the point comes from the transform instead.
    return joint_ ? FromB2(joint_->GetAnchorB()) : transform().TransformPoint(Vec3(anchor)).xy();
}

Vec2 HingeJoint2D::connectedAnchorWorld() const {
    if (joint_) return FromB2(joint_->GetAnchorA());
    Rigidbody2D* other = connectedBody.get();
    return other ? other->transform().TransformPoint(Vec3(connectedAnchor)).xy() : connectedAnchor;
}

void HingeJoint2D::Fields(FieldVisitor& f) {
    f("connectedBody", connectedBody);
    f("anchor", anchor);
    f("connectedAnchor", connectedAnchor);
    f("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    f("enableCollision", enableCollision);
    f("useLimits", useLimits);
    f("lowerAngle", lowerAngle);
    f("upperAngle", upperAngle);
}

}  // namespace engine
