// The world's 2D physics: one Box2D world stepped at every fixed step (0.02 s of game time).
// Before a step, bodies and shapes are brought in step with the transforms; after it, moving
// bodies write their pose back and the contacts of the step are delivered to CollisionListener
// components. Contacts need at least one dynamic body: two static or kinematic colliders never
// touch each other. Units are metres: one world unit is one metre.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world_system.h"
#include "engine/physics/physics_2d.h"

class b2World;
class b2Body;

namespace engine {

class Collider2D;
class HingeJoint2D;
class Rigidbody2D;

class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static constexpr float kDefaultGravity = -9.81f;
    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);

    void OnFixedStep() override;
    // Every frame while there is a body to move; never without one.
    std::optional<double> SecondsUntilDue() const override;
    // Brings bodies, shapes and pins in step with the transforms (each query does this first).
    void SyncTransforms();

    // Queries; see physics_2d.h for the rules.
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask);
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask);
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask);

    // Box2D bodies that exist for components (the hidden anchor body of pins excluded).
    int bodyCount() const;
    size_t pendingContactCount() const;

    // ---- for the physics components ----
    b2World& box2d();
    b2Body& anchorBody();  // a static body at the origin for pins to a world point
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(HingeJoint2D& joint);
    void Remove(HingeJoint2D& joint);
    // A rigid body's Box2D body is about to go: the shapes and pins on it let go first.
    void ReleaseBody(const b2Body* body);
    // A collider is being removed: the ends of its contacts are heard now, while it still exists.
    void DeliverEndsOf(const Collider2D& removed);

private:
    struct Impl;
    void DeliverContacts();
    template <class Pick>
    void Deliver(Pick&& pick, bool duringRemoval);
    template <class Match>
    std::vector<Collider2D*> Collect(Vec2 lower, Vec2 upper, int layerMask, Match&& match);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
