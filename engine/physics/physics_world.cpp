/*
 * Owns the Box2D world and steps it, keeping plain pointer lists of the bodies, colliders and pins
 * that register themselves. A fixed step syncs the components into Box2D, steps, writes poses back
 * and then delivers the contacts that the listener queued meanwhile. Queries run the same sync
 * first, gather candidates through Collect or a ray cast and sort them, so results do not depend
 * on Box2D's tree order. Components must take themselves off the lists before they die, as the
 * lists own nothing.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_listener.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {
using namespace physics_detail;

namespace {

// A queued start or end of a touch. It holds Refs because either collider may be destroyed between
// the queueing and the delivery, which then finds the Ref empty.
struct ContactEvent {
    Ref<Collider2D> a, b;
    bool trigger = false;
    bool begin = false;
};

// Box2D's query and ray callbacks as lambdas.
template <class F>
struct QueryCallback final : b2QueryCallback {
    explicit QueryCallback(F f) : fn(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override { return fn(fixture); }
    F fn;
};

template <class F>
struct RayCallback final : b2RayCastCallback {
    explicit RayCallback(F f) : fn(std::move(f)) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        // Box2D reads the returned number as an order: -1 ignores this fixture, 1 goes on with the
        // ray at full length.
        return fn(fixture, point, normal, fraction);
    }
    F fn;
};

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

void Call(CollisionListener& listener, Collider2D& other, const ContactEvent& e) {
    if (e.trigger) {
        if (e.begin)
            listener.OnTriggerEnter2D(other);
        else
            listener.OnTriggerExit2D(other);
    } else {
        if (e.begin)
            listener.OnCollisionEnter2D(other);
        else
            listener.OnCollisionExit2D(other);
    }
}

// Every enabled listener on the object hears the contact; the handlers may destroy or switch
// off anything, so each call checks again that both sides still exist. While objects are being
// removed, those on their way out (whose OnDestroy may have run) hear nothing.
void NotifyObject(const Ref<GameObject>& object, const Ref<Collider2D>& other, const ContactEvent& e,
                  bool duringRemoval) {
    if (!object || !object->activeInHierarchy()) return;
    if (duringRemoval && object->destroyPending()) return;
    // The list is copied before any handler runs, since a handler that adds or removes components
    // would change it under the loop.
    std::vector<Ref<Component>> components;
    for (auto& c : object->components()) components.emplace_back(c.get());
    for (const Ref<Component>& ref : components) {
        Component* c = ref.get();
        Collider2D* o = other.get();
        if (!c || !o || !c->enabled() || !object->activeInHierarchy()) continue;
        if (duringRemoval && c->destroyPending()) continue;
        if (auto* listener = dynamic_cast<CollisionListener*>(c)) Call(*listener, *o, e);
    }
}

void Notify(const Ref<Collider2D>& self, const Ref<Collider2D>& other, const ContactEvent& e,
            bool duringRemoval) {
    Collider2D* s = self.get();
    if (!s || !other) return;
    // Both objects are looked up before the first handler runs, because that handler may destroy
    // the collider they are reached through. When the body sits on the collider's own object,
    // bodyObject stays empty, so its listeners do not hear the contact twice.
    const Ref<GameObject> own(s->gameObject());
    Ref<GameObject> bodyObject;
    if (Rigidbody2D* rb = s->attachedRigidbody(); rb && rb->gameObject() != s->gameObject()) {
        bodyObject = rb->gameObject();
    }
    NotifyObject(own, other, e, duringRemoval);
    if (bodyObject) NotifyObject(bodyObject, other, e, duringRemoval);
}

}  // namespace

struct PhysicsWorld::Impl final : b2ContactListener {
    b2World world{b2Vec2(0, kDefaultGravity)};
    b2Body* anchor = nullptr;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<HingeJoint2D*> joints;
    std::vector<ContactEvent> events;
    // Grows with each collider added and is not reused, so it gives a strict order for ties; a
    // collider that is added again goes to the back.
    uint64_t nextSequence = 1;

    // Inside the step: only queue, user code runs after it.
    void BeginContact(b2Contact* contact) override { Queue(contact, true); }
    void EndContact(b2Contact* contact) override { Queue(contact, false); }
    void Queue(b2Contact* contact, bool begin) {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b) return;
        // One sensor is enough to make the pair a trigger contact, whichever side it is on.
        const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        events.push_back({a, b, trigger, begin});
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.SetContactListener(impl_.get());
    // A sleeping body would miss a pin or a kinematic neighbour moved by its transform; the game
    // has few bodies, so every body stays awake.
    impl_->world.SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally empty by now (components let go in OnDisable); never leave a component holding
    // a pointer into the Box2D world that goes away here.
    for (Collider2D* c : impl_->colliders) {
        c->fixture_ = nullptr;
        c->fixtureBody_ = nullptr;
        c->ownBody_ = nullptr;
        c->world_ = nullptr;
    }
    for (Rigidbody2D* rb : impl_->bodies) {
        rb->body_ = nullptr;
        rb->world_ = nullptr;
    }
    for (HingeJoint2D* j : impl_->joints) {
        j->joint_ = nullptr;
        j->world_ = nullptr;
    }
    // Impl's members are destroyed in reverse order, so `events` goes before `world`. With the
    // listener cleared, nothing in the world's teardown can queue into a vector that is gone.
    impl_->world.SetContactListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const {
    return FromB2(impl_->world.GetGravity());
}
void PhysicsWorld::SetGravity(Vec2 gravity) {
    impl_->world.SetGravity(ToB2(gravity));
}

b2World& PhysicsWorld::box2d() {
    return impl_->world;
}

b2Body& PhysicsWorld::anchorBody() {
    // Made at the first call and then shared by all pins to a world point.
    if (!impl_->anchor) {
        b2BodyDef def;
        def.type = b2_staticBody;
        impl_->anchor = impl_->world.CreateBody(&def);
    }
    return *impl_->anchor;
}

int PhysicsWorld::bodyCount() const {
    // Box2D counts the anchor too: two rigid bodies and the anchor make 3, and the result is 2.
    return impl_->world.GetBodyCount() - (impl_->anchor ? 1 : 0);
}
size_t PhysicsWorld::pendingContactCount() const {
    return impl_->events.size();
}

// ---- registry -------------------------------------------------------------------------------

void PhysicsWorld::Add(Rigidbody2D& body) {
    impl_->bodies.push_back(&body);
}
void PhysicsWorld::Remove(Rigidbody2D& body) {
    std::erase(impl_->bodies, &body);
}
void PhysicsWorld::Add(Collider2D& collider) {
    collider.sequence_ = impl_->nextSequence++;
    impl_->colliders.push_back(&collider);
}
void PhysicsWorld::Remove(Collider2D& collider) {
    std::erase(impl_->colliders, &collider);
}
void PhysicsWorld::Add(HingeJoint2D& joint) {
    impl_->joints.push_back(&joint);
}
void PhysicsWorld::Remove(HingeJoint2D& joint) {
    std::erase(impl_->joints, &joint);
}

// Must run while the body still exists. Box2D destroys a body's fixtures and joints along with it,
// which would leave the colliders and pins holding dangling pointers.
void PhysicsWorld::ReleaseBody(const b2Body* body) {
    for (Collider2D* c : impl_->colliders) {
        if (c->fixtureBody_ == body) c->DropFixture();
    }
    for (HingeJoint2D* j : impl_->joints) {
        if (j->Uses(body)) j->DropJoint();
    }
}

// ---- stepping -------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    // The order matters: shapes are refreshed against bodies that already have their new poses,
    // mass is worked out from the refreshed shapes, and pins come last because a layout is built
    // from the bodies and where they lie.
    for (Rigidbody2D* rb : impl_->bodies) rb->PullPoseFromTransform();
    for (Collider2D* c : impl_->colliders) c->Refresh(*this);
    for (Rigidbody2D* rb : impl_->bodies) rb->ApplyMass();
    for (HingeJoint2D* j : impl_->joints) j->Refresh(*this);
}

std::optional<double> PhysicsWorld::SecondsUntilDue() const {
    // Colliders and pins without a rigid body do not ask for steps; nullopt stands for every
    // frame.
    return impl_->bodies.empty() ? std::optional<double>(kNeverDue) : std::nullopt;
}

void PhysicsWorld::OnFixedStep() {
    SyncTransforms();
    const float dt = Time::fixedDeltaTime();
    for (Rigidbody2D* rb : impl_->bodies) rb->BeforeStep(dt);
    // 8 velocity and 3 position iterations: more make contacts and pins stiffer at a higher cost.
    impl_->world.Step(dt, 8, 3);
    for (Rigidbody2D* rb : impl_->bodies) rb->AfterStep();
    // Comes last, so handlers see the transforms of the finished step and may create or destroy
    // bodies, which Box2D forbids while it is inside Step.
    DeliverContacts();
}

void PhysicsWorld::DeliverContacts() {
    Deliver([](const ContactEvent&) { return true; }, false);
}

void PhysicsWorld::DeliverEndsOf(const Collider2D& removed) {
    // Takes each queued event that names the collider, a begin as well as an end. They leave the
    // queue here, so the next step does not deliver them again.
    Deliver([&](const ContactEvent& e) { return e.a.get() == &removed || e.b.get() == &removed; }, true);
}

template <class Pick>
void PhysicsWorld::Deliver(Pick&& pick, bool duringRemoval) {
    // Handlers may add contacts of their own (a collider switched off ends its contacts); those
    // wait for the next delivery.
    std::vector<ContactEvent> events;
    // Picked events move to the local list and the rest stay queued. With X-Y, Y-Z and X-Z waiting
    // and X being removed, X-Y and X-Z go out now and Y-Z waits. A nested delivery from a handler
    // works on the member queue and cannot disturb this loop.
    std::erase_if(impl_->events, [&](const ContactEvent& e) {
        if (!pick(e)) return false;
        events.push_back(e);
        return true;
    });
    for (const ContactEvent& e : events) {
        // The collider that joined the physics world first hears first.
        const bool swap = e.a && e.b && e.b->sequence_ < e.a->sequence_;
        const Ref<Collider2D>& first = swap ? e.b : e.a;
        const Ref<Collider2D>& second = swap ? e.a : e.b;
        Notify(first, second, e, duringRemoval);
        Notify(second, first, e, duringRemoval);
    }
}

// ---- queries --------------------------------------------------------------------------------

template <class Match>
std::vector<Collider2D*> PhysicsWorld::Collect(Vec2 lower, Vec2 upper, int layerMask, Match&& match) {
    std::vector<Collider2D*> found;
    QueryCallback callback([&](b2Fixture* fixture) {
        Collider2D* c = ColliderOf(fixture);
        if (c && Physics2D::InLayerMask(c->gameObject()->layer(), layerMask) && match(fixture))
            found.push_back(c);
        return true;
    });
    b2AABB box;
    box.lowerBound = ToB2(lower);
    box.upperBound = ToB2(upper);
    impl_->world.QueryAABB(&callback, box);
    // Sequence numbers are unique, so equal z still gives a fixed order. Colliders with (z,
    // sequence) of (0, 3), (0, 1) and (-1, 7) come out as 7, 1, 3.
    std::sort(found.begin(), found.end(), [](const Collider2D* a, const Collider2D* b) {
        const float za = a->transform().position().z, zb = b->transform().position().z;
        return za != zb ? za < zb : a->sequence_ < b->sequence_;
    });
    return found;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, int layerMask) {
    SyncTransforms();
    const b2Vec2 p = ToB2(point);
    const Vec2 pad{0.001f, 0.001f};
    // The tree's boxes are fattened; the fixture's own test decides.
    return Collect(point - pad, point + pad, layerMask, [&](b2Fixture* f) { return f->TestPoint(p); });
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
    SyncTransforms();
    // Written as a negation so that NaN is caught along with negative values; both turn the query
    // into a test of the centre point.
    if (!(radius >= 0)) radius = 0;
    b2CircleShape point;
    point.m_p = ToB2(center);
    point.m_radius = 0;
    b2Transform identity;
    identity.SetIdentity();
    const Vec2 pad{radius + 0.001f, radius + 0.001f};
    return Collect(center - pad, center + pad, layerMask, [&](b2Fixture* f) {
        // Distance from the centre to the shape's core (no collision skin), 0 when inside.
        b2DistanceInput input;
        input.proxyA.Set(f->GetShape(), 0);
        input.proxyB.Set(&point, 0);
        input.transformA = f->GetBody()->GetTransform();
        input.transformB = identity;
        input.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput output;
        b2Distance(&output, &cache, &input);
        // With useRadii off, a circle shape counts as its bare centre, so its radius is added back
        // here. For a query radius of 0.7, a circle of radius 0.5 whose centre is 1.1 away is hit
        // (1.1 <= 1.2), while a box whose edge is 1.1 away is not (1.1 > 0.7).
        const float shapeRadius = f->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0.0f;
        return output.distance <= radius + shapeRadius;
    });
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   int layerMask) {
    SyncTransforms();
    std::vector<RaycastHit2D> hits;
    const float length = direction.Length();
    if (!(length > Mathf::kNormalizeEpsilon)) return hits;
    const Vec2 d = direction / length;
    // A negative or NaN distance becomes 0 and infinity becomes kMaxRayDistance, so the end point
    // below stays finite. Direction (3, 4) with distance 10 gives d = (0.6, 0.8) and a ray that
    // ends 6 right and 8 up from the origin.
    distance = std::clamp(distance >= 0 ? distance : 0.0f, 0.0f, Physics2D::kMaxRayDistance);

    // Box2D's ray does not see a shape from inside; a ray that starts in one hits it at once.
    const Vec2 pad{0.001f, 0.001f};
    const b2Vec2 o = ToB2(origin);
    const std::vector<Collider2D*> inside =
        Collect(origin - pad, origin + pad, layerMask, [&](b2Fixture* f) { return f->TestPoint(o); });
    for (Collider2D* c : inside) hits.push_back({c, origin, -d, 0, 0});

    // Box2D requires a ray with some length; at distance 0 the colliders around the origin are the
    // whole answer.
    if (distance > 0) {
        RayCallback callback([&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) {
            Collider2D* c = ColliderOf(f);
            if (!c || !Physics2D::InLayerMask(c->gameObject()->layer(), layerMask)) return -1.0f;
            // Already listed at distance 0; a second entry for the same collider would break the
            // one hit per collider.
            if (std::find(inside.begin(), inside.end(), c) != inside.end()) return -1.0f;
            hits.push_back({c, FromB2(point), FromB2(normal), fraction * distance, fraction});
            return 1.0f;  // keep going: every hit, not only the nearest
        });
        impl_->world.RayCast(&callback, o, ToB2(origin + d * distance));
    }
    // Box2D reports fixtures in tree order, not by distance. Equal distances, such as several
    // colliders around the origin, fall back to the order of joining.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->sequence_ < b.collider->sequence_;
    });
    return hits;
}

}  // namespace engine
