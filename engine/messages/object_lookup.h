// How commands name things: an object by its path ("Canvas/Panel/Button") or, without a slash,
// by name; a component by its type name.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class World;

// Active objects first (the world's own lookup); then, if asked, inactive ones by the same rule,
// so `query` and `set` can reach an object that is switched off.
GameObject* FindObjectForCommand(const World& world, const std::string& path, bool includeInactive);
// The first component of that type name on the object, or nullptr.
Component* FindComponentByTypeName(const GameObject& object, const std::string& type);
// Active objects in a pre-order walk of the roots.
std::vector<GameObject*> ActiveObjects(const World& world);

}  // namespace engine
