/*
 * Enters the rigid body, both collider shapes and the hinge joint in the component registry, so it
 * has to run before scene data names them.
 */
#include "engine/physics/register_physics_types.h"

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

void RegisterPhysicsTypes() {
    ComponentRegistry::Register<Rigidbody2D>();
    ComponentRegistry::Register<CircleCollider2D>();
    ComponentRegistry::Register<BoxCollider2D>();
    ComponentRegistry::Register<HingeJoint2D>();
}

}  // namespace engine
