// Copies the bound fields of one component onto another of the same type (Instantiate of a
// live object). References pass through a remap so that those inside a copied subtree point
// at the copies.
#pragma once

#include <functional>

namespace engine {

class Component;
class GameObject;

using RefRemap = std::function<GameObject*(GameObject*)>;

void CopyFields(Component& from, Component& to, const RefRemap& remap);

}  // namespace engine
