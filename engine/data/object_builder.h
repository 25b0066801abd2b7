// Makes game objects from checked object data. Create() makes objects and components with
// no field set; ApplyFields() then sets every field and resolves every reference, so that
// each reference can name any object of the file. The caller holds a World::AwakeDeferral
// around both, so Awake sees whole data.
#pragma once

#include "engine/data/object_data.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Transform;
class World;

class ObjectBuilder {
public:
    // `roots` are the file's top objects (a template has one); `file` names it in messages.
    ObjectBuilder(World& world, const std::vector<ObjectData>& roots, RefScope scope, std::string file);

    GameObject* Create(const ObjectData& data, Transform* parent);
    // Faults left (references into the world that name nothing) are logged with file and pointer.
    void ApplyFields();

private:
    World& world_;
    const std::vector<ObjectData>& roots_;
    RefScope scope_;
    std::string file_;
    std::unordered_map<const ObjectData*, GameObject*> made_;
    std::vector<std::pair<const ComponentData*, Component*>> components_;
};

// An object by path among every object of the world, inactive ones included (an active match
// is preferred); a leading "/" is allowed.
GameObject* FindInWorld(const World& world, const std::string& path);

}  // namespace engine
