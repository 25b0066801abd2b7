// The base of the 2D colliders. A collider belongs to the rigid body on its object or on the
// nearest ancestor that has one; without a rigid body it gets a static body of its own that
// follows its transform. The transform's scale scales the shape. A collider exists in the
// physics world only while it is enabled on an active object, and while its scaled shape has
// an area (a collider tweened up from scale 0 appears once it has a size).
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// A collider's shape in the frame of the body it is attached to.
struct ColliderShape {
    enum class Kind { Circle, Polygon };
    Kind kind = Kind::Circle;
    Vec2 center;
    float radius = 0;
    std::array<Vec2, 4> points{};
    int pointCount = 0;
    bool operator==(const ColliderShape&) const = default;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vec2 offset;  // of the shape's centre, in the object's local space
    bool isTrigger = false;

    // The rigid body this collider moves with, or nullptr for a collider on its own.
    Rigidbody2D* attachedRigidbody() const;
    // True while the collider takes part in contacts and queries.
    bool hasShape() const { return fixture_ != nullptr; }
    // Exact test of a world point against the shape (edges count as inside).
    bool OverlapPoint(Vec2 worldPoint) const;
    // World-space bounding box of the shape (empty when the collider has no shape).
    Rect bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;

protected:
    // The shape for a map from the collider's local space into the body frame (scale included);
    // false when the shape would be degenerate (no area).
    virtual bool MakeShape(const Affine2D& toBody, ColliderShape& out) const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    void Refresh(PhysicsWorld& world);
    Rigidbody2D* FindLiveRigidbody() const;
    Affine2D MapToBody(const Rigidbody2D* rb) const;
    void FollowTransform();
    void CreateFixture(b2Body* body, const ColliderShape& shape);
    void DropFixture();
    void DropOwnBody();

    PhysicsWorld* world_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a rigid body
    b2Fixture* fixture_ = nullptr;
    b2Body* fixtureBody_ = nullptr;
    ColliderShape shape_;
    bool shapeIsTrigger_ = false;
    Vec2 ownBodyPosition_;
    float ownBodyRotation_ = 0;
    uint64_t sequence_ = 0;  // registration order: ties in query results keep it
};

}  // namespace engine
