/*
 * Forwards the free query functions to the PhysicsWorld of the current world, looked up anew on
 * each call, so nothing is cached here. The single-result forms run the full list query and take
 * its front, which relies on the order PhysicsWorld sorts into; an empty list becomes null or an
 * empty hit.
 */
#include "engine/physics/physics_2d.h"

#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody2D* RaycastHit2D::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

namespace Physics2D {
namespace {
PhysicsWorld& Physics() {
    return World::Current().System<PhysicsWorld>();
}
}  // namespace

bool InLayerMask(int layer, int layerMask) {
    // A shift by a negative count or by 32 and more is undefined, so such layers match no mask.
    // Mask 5 (binary 101) holds layers 0 and 2.
    if (layer < 0 || layer > 31) return false;
    return ((static_cast<uint32_t>(layerMask) >> static_cast<uint32_t>(layer)) & 1u) != 0;
}

Collider2D* OverlapPoint(Vec2 point, int layerMask) {
    auto all = Physics().OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask) {
    return Physics().OverlapPointAll(point, layerMask);
}

Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask) {
    auto all = Physics().OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask) {
    return Physics().OverlapCircleAll(center, radius, layerMask);
}

std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    return Physics().RaycastAll(origin, direction, distance, layerMask);
}

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    auto all = Physics().RaycastAll(origin, direction, distance, layerMask);
    // The default hit has a null collider, so it tests false.
    return all.empty() ? RaycastHit2D{} : all.front();
}

Vec2 gravity() {
    return Physics().gravity();
}
void SetGravity(Vec2 gravity) {
    Physics().SetGravity(gravity);
}
void SyncTransforms() {
    Physics().SyncTransforms();
}

}  // namespace Physics2D
}  // namespace engine
