// How commands name things: an object by its path ("Canvas/Panel/Button") or, without a slash,
// by name; a component by its type name. Siblings of one name (three balloons made from one
// template) are told apart by an index: "Holder/AnswerBalloon#1" is the second of them, and the
// plain name still means the first.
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
// The path that names this object and no other: each segment carries "#N" when earlier siblings
// share its name. What `objects`, `find` and `query` answer.
std::string UniquePath(const World& world, const GameObject& object);
// The first component of that type name on the object, or nullptr.
Component* FindComponentByTypeName(const GameObject& object, const std::string& type);
// Active objects in a pre-order walk of the roots.
std::vector<GameObject*> ActiveObjects(const World& world);

}  // namespace engine
