// Queries of the 2D physics world. Every query first brings the physics world in step with the
// transforms, so objects moved, made or switched off this frame are seen as they are now.
// Triggers are found like any other collider. Layer masks: bit n stands for layer n (0..31);
// -1 means every layer.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;         // of the surface hit (against the ray for a ray that starts inside)
    float distance = 0;  // from the ray's origin
    float fraction = 0;  // distance / the ray's length
    Rigidbody2D* rigidbody() const;
    explicit operator bool() const { return collider != nullptr; }
};

namespace Physics2D {

inline constexpr int kAllLayers = -1;
// Rays longer than this (an "unlimited" ray included) are cut to it.
inline constexpr float kMaxRayDistance = 100000.0f;

bool InLayerMask(int layer, int layerMask);

// Colliders are listed nearest the viewer first: lower world z first (the camera looks along
// +z), and among equal z the collider that joined the physics world first (was enabled first).
// OverlapPoint gives the first of that list. Drawing order (sorting layers) is the render
// module's business: a caller that wants the collider drawn on top sorts OverlapPointAll.
Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = kAllLayers);
// Every collider that touches or overlaps the circle, by its exact shape (not its bounding box).
Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = kAllLayers);
std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = kAllLayers);

// Hits along the ray, nearest first. A collider that contains the origin is hit at the origin
// (distance 0). A zero direction hits nothing.
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                     float distance = std::numeric_limits<float>::infinity(),
                                     int layerMask = kAllLayers);
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
                     int layerMask = kAllLayers);

Vec2 gravity();
void SetGravity(Vec2 gravity);
void SyncTransforms();

}  // namespace Physics2D
}  // namespace engine
