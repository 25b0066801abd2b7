// Searches of the scene and small moves, beside the colour helpers of GlobalMethodes: an object's
// hierarchy by name, tag or name prefix; the nearest tagged 2D colliders around a collider; a
// smooth move of an object's local position; and an object's size in world units.
//
// The hierarchy searches walk depth first in pre-order (the node, then each child's whole
// subtree in child order) and visit inactive objects too.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/collider_2d.h"

namespace game::GlobalMethodes {

// The first transform named exactly `name` in `current`'s hierarchy, or nullptr.
engine::Transform* SearchHierarchyForTransformName(engine::Transform* current, const std::string& name);
// Every transform in `current`'s hierarchy that carries the tag.
std::vector<engine::Transform*> GetTransformRecursiveByTag(engine::Transform* current,
                                                           const std::string& tagName);
// Every object in `current`'s hierarchy whose name begins with `name`.
std::vector<engine::GameObject*> GetGORecursiveByNamePrefix(engine::GameObject* current,
                                                            const std::string& name);

// The 2D collider of the active tagged object nearest to `location` (by world x and y) within
// `distanceLimit`; the one found first on a tie. The location's own object is not excluded.
engine::Collider2D* FindClosestCollider2D(engine::Collider2D* location, const std::string& tag,
                                          float distanceLimit);

// The 2D colliders of active tagged objects around `location`, gathered ring by ring: circles of
// radius minDistance, minDistance + distanceHop, ... below maxDistance, on the layers of `mask`.
// Nearer rings come first, each in the physics query's order; a collider is listed once and the
// location's own never. maxObjects is checked before each ring, so the last ring may overshoot
// it. A hop of 0 or less cannot widen the circle: only the first ring is searched.
std::vector<engine::Collider2D*> FindClosestCollider2DList(engine::Collider2D* location, int maxObjects,
                                                           int minDistance, int distanceHop, int maxDistance,
                                                           int mask, const std::string& tag);

// Moves the object's local position in a straight line from StartPos to EndPos in 1.5 s, with an
// animation clip named "AnimationDemo". A move still under way is stopped where it stands first.
void MoveGO(engine::GameObject* TempGO, engine::Vec3 StartPos, engine::Vec3 EndPos);
inline constexpr float kMoveSeconds = 1.5f;
inline constexpr const char* kMoveClipName = "AnimationDemo";

// Width and height of the world rectangle the object's renderer covers; (0, 0) without one.
engine::Vec2 GetWorldSize(engine::GameObject* object);

}  // namespace game::GlobalMethodes
