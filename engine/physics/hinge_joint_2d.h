// A pin between the rigid body on this object and `connectedBody` (or a fixed point in the world
// when no body is connected): the two anchors are held together while the bodies turn freely
// about them, within [lowerAngle, upperAngle] when useLimits is on. Disabling the component
// removes the pin; enabling it pins the bodies again (with autoConfigureConnectedAnchor, at
// the place where they are then).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Joint;
class b2Body;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class HingeJoint2D final : public Component {
    ENGINE_COMPONENT(HingeJoint2D)
public:
    ~HingeJoint2D() override;

    Ref<Rigidbody2D> connectedBody;
    Vec2 anchor;           // in this object's local space
    Vec2 connectedAnchor;  // in the connected object's local space, or a world point without one
    // Sets connectedAnchor, when the pin is made, to where `anchor` lies at that moment.
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;  // whether the two pinned bodies collide with each other
    bool useLimits = false;
    float lowerAngle = 0;  // degrees of this body's turn relative to the connected one
    float upperAngle = 359;

    // True while the pin holds (both bodies exist and the component is enabled).
    bool isConnected() const { return joint_ != nullptr; }
    float jointAngle() const;  // degrees
    // World positions of the two anchors (equal, give or take solver slack, while connected).
    Vec2 anchorWorld() const;
    Vec2 connectedAnchorWorld() const;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;

private:
    friend class PhysicsWorld;

    // What the pin is made of; a change means the pin is made again (limits change in place).
    struct Layout {
        b2Body* bodyA = nullptr;
        b2Body* bodyB = nullptr;
        Vec2 localA, localB;
        bool collide = false;
        bool operator==(const Layout&) const = default;
    };

    void Refresh(PhysicsWorld& world);
    bool MakeLayout(PhysicsWorld& world, Layout& out);
    void CreateJoint(PhysicsWorld& world, const Layout& layout);
    void ApplyLimits();
    void DropJoint();
    bool Uses(const b2Body* body) const;

    PhysicsWorld* world_ = nullptr;
    b2Joint* joint_ = nullptr;
    Layout layout_;
};

}  // namespace engine
