// Making objects at run time, from a template or as a copy of a live object. Awake of every new
// component runs before Instantiate returns, once all fields and references are set.
#pragma once

#include "engine/core/math.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"

namespace engine {

class GameObject;
class Transform;

// At a world position and rotation (degrees about z), under `parent` if given; the template's
// own scale is kept.
GameObject* Instantiate(const Prefab& prefab, Vec3 position, float rotationZ, Transform* parent = nullptr);
// With the template's own local position, rotation and scale, relative to `parent` (or the world).
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

// The same from a template field; an empty field logs an error and makes nothing.
GameObject* Instantiate(const AssetRef<Prefab>& prefab, Vec3 position, float rotationZ, Transform* parent = nullptr);
GameObject* Instantiate(const AssetRef<Prefab>& prefab, Transform* parent = nullptr);

// A copy of a live object with its subtree, components, enabled flags and field values. A
// reference to an object inside the copied subtree points at its copy; one outside stays.
GameObject* Instantiate(GameObject* original, Vec3 position, float rotationZ, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

}  // namespace engine
