// Contact callbacks. A component that also derives from CollisionListener hears about the
// contacts of the colliders on its object (and, for a collider on a child, on the object of the
// rigid body it belongs to). The physics world queues contacts during a step and delivers them
// after it, so these run outside the solver and may create, move or destroy anything.
// A collider switched off (or its object deactivated) ends its contacts: the other side hears
// the exit after the next step. A collider being destroyed ends them at its removal, and the
// other side hears the exit then (the removed side itself hears nothing more).
#pragma once

namespace engine {

class Collider2D;

class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    // `other` is the collider on the far side of the contact.
    virtual void OnCollisionEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionExit2D(Collider2D& /*other*/) {}
    // A contact in which either collider is a trigger: overlap only, no push.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

}  // namespace engine
