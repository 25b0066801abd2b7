/*
 * Keeps one Box2D fixture in step with a collider component. Refresh does the main work: it finds
 * the body to attach to, has the subclass build the shape in that body's frame, and replaces the
 * fixture when body, shape or trigger flag differ from the last ones used. fixture_ and
 * fixtureBody_ are set and cleared together, while ownBody_ exists just for a collider without a
 * live rigid body. Queries sync the physics world before they read the fixture.
 */
#include "engine/physics/collider_2d.h"

#include "engine/core/world.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {
using namespace physics_detail;

// Both calls do nothing when OnDisable has already cleaned up.
Collider2D::~Collider2D() {
    DropFixture();
    DropOwnBody();
}

void Collider2D::OnEnable() {
    world_ = &World::Current().System<PhysicsWorld>();
    world_->Add(*this);
    Refresh(*world_);
}

void Collider2D::OnDisable() {
    const bool removing = destroyPending();
    DropFixture();
    DropOwnBody();
    if (!world_) return;
    world_->Remove(*this);
    // After this frame the collider is gone and its ends of contact could not name it.
    if (removing) world_->DeliverEndsOf(*this);
    world_ = nullptr;
}

// The nearest rigid body that has a Box2D body wins, starting at this object; one without a body
// is passed over and the search goes on upwards.
Rigidbody2D* Collider2D::FindLiveRigidbody() const {
    for (const GameObject* o = gameObject(); o; o = o->parent()) {
        if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->hasBody()) return rb;
    }
    return nullptr;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The user data of a body other than ownBody_ holds its Rigidbody2D. Without such a fixture
    // the answer comes from the hierarchy.
    if (fixtureBody_ && fixtureBody_ != ownBody_) {
        return reinterpret_cast<Rigidbody2D*>(fixtureBody_->GetUserData().pointer);
    }
    return FindLiveRigidbody();
}

// Points of the collider's local space in the body's frame: the body takes position and
// rotation, the shape keeps the scale and any offset of a child object.
Affine2D Collider2D::MapToBody(const Rigidbody2D* rb) const {
    const Transform* top = rb ? &rb->transform() : &transform();
    Affine2D chain;
    // Multiplies the local matrices from this object up to, but not including, the body's object.
    // A child at (1, 0) under a body scaled by 2 thus has its origin at (2, 0) in the body's
    // frame. Without a rigid body the loop does not run.
    for (const Transform* t = &transform(); t != top; t = t->parent()) chain = t->LocalMatrix() * chain;
    const Vec3 s = top->lossyScale();
    Affine2D scale;
    scale.a = s.x;
    scale.d = s.y;
    return scale * chain;
}

void Collider2D::Refresh(PhysicsWorld& world) {
    Rigidbody2D* rb = FindLiveRigidbody();
    ColliderShape shape;
    const bool valid = MakeShape(MapToBody(rb), shape);
    b2Body* target = nullptr;
    if (rb) {
        target = rb->body_;
    } else {
        if (!ownBody_) {
            ownBodyPosition_ = transform().position().xy();
            ownBodyRotation_ = transform().rotation();
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2(ownBodyPosition_);
            def.angle = ToRadians(ownBodyRotation_);
            ownBody_ = world.box2d().CreateBody(&def);
        } else {
            FollowTransform();
        }
        target = ownBody_;
    }
    // An unchanged fixture is kept, because destroying it would also destroy its Box2D contacts.
    if (fixture_ &&
        (fixtureBody_ != target || !valid || !(shape == shape_) || shapeIsTrigger_ != isTrigger)) {
        DropFixture();
    }
    // Follows the check above, which has already taken the fixture off the static body when a
    // rigid body takes over.
    if (rb) DropOwnBody();
    if (!fixture_ && valid) CreateFixture(target, shape);
}

void Collider2D::FollowTransform() {
    const Vec2 p = transform().position().xy();
    const float r = transform().rotation();
    // Skips the Box2D call for a collider that stands still. Needs ownBody_ to be set, as Refresh
    // makes sure.
    if (p == ownBodyPosition_ && r == ownBodyRotation_) return;
    ownBody_->SetTransform(ToB2(p), ToRadians(r));
    ownBodyPosition_ = p;
    ownBodyRotation_ = r;
}

void Collider2D::CreateFixture(b2Body* body, const ColliderShape& shape) {
    // Both shapes are declared out here because def.shape points to one of them until
    // CreateFixture copies it.
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2FixtureDef def;
    if (shape.kind == ColliderShape::Kind::Circle) {
        circle.m_p = ToB2(shape.center);
        circle.m_radius = shape.radius;
        def.shape = &circle;
    } else {
        b2Vec2 points[4];
        for (int i = 0; i < shape.pointCount; ++i) points[i] = ToB2(shape.points[static_cast<size_t>(i)]);
        // Set builds the convex hull itself, so corners whose order a mirroring scale has reversed
        // are fine.
        polygon.Set(points, shape.pointCount);
        def.shape = &polygon;
    }
    def.density = 1;
    def.friction = 0.4f;
    def.isSensor = isTrigger;
    // Leads from a Box2D fixture back to its collider.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture_ = body->CreateFixture(&def);
    fixtureBody_ = body;
    shape_ = shape;
    shapeIsTrigger_ = isTrigger;
    // A static body made in Refresh has no user data, so the pointer is null there. For a rigid
    // body, the new fixture changes what its mass is made of.
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer)) rb->massDirty_ = true;
}

void Collider2D::DropFixture() {
    if (!fixture_) return;
    // Must come before fixtureBody_ is cleared, since the rigid body is reached through it.
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(fixtureBody_->GetUserData().pointer)) rb->massDirty_ = true;
    fixtureBody_->DestroyFixture(fixture_);
    fixture_ = nullptr;
    fixtureBody_ = nullptr;
}

void Collider2D::DropOwnBody() {
    if (!ownBody_) return;
    // DestroyBody would destroy the fixture too and leave fixture_ dangling.
    if (fixtureBody_ == ownBody_) DropFixture();
    ownBody_->GetWorld()->DestroyBody(ownBody_);
    ownBody_ = nullptr;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    // Comes before fixture_ is read, as a refresh can replace or drop it.
    if (world_) world_->SyncTransforms();
    return fixture_ && fixture_->TestPoint(ToB2(worldPoint));
}

Rect Collider2D::bounds() const {
    if (world_) world_->SyncTransforms();
    if (!fixture_) return {};
    // From the shape itself: Box2D's own box of a polygon includes its collision skin.
    const b2Transform& xf = fixtureBody_->GetTransform();
    b2Vec2 lo, hi;
    if (shape_.kind == ColliderShape::Kind::Circle) {
        const b2Vec2 c = b2Mul(xf, ToB2(shape_.center));
        lo = c - b2Vec2(shape_.radius, shape_.radius);
        hi = c + b2Vec2(shape_.radius, shape_.radius);
    } else {
        // Grows a box from the first corner: a unit square turned by 45 degrees gives sides of
        // about 1.41.
        lo = hi = b2Mul(xf, ToB2(shape_.points[0]));
        for (int i = 1; i < shape_.pointCount; ++i) {
            const b2Vec2 p = b2Mul(xf, ToB2(shape_.points[static_cast<size_t>(i)]));
            lo = b2Min(lo, p);
            hi = b2Max(hi, p);
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Collider2D::Fields(FieldVisitor& f) {
    f("offset", offset);
    f("isTrigger", isTrigger);
}

}  // namespace engine
