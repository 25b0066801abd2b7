// The parsed form of the objects in a scene or template file, checked once so that building
// objects from it cannot fail on the file's account.
//
// An object:
//   {"name": "Tree", "tag": "Untagged", "layer": 0, "active": true,
//    "transform": {"position": [x, y, z], "rotation": degrees, "scale": [x, y, z]},
//    "components": [{"type": "Mover", "enabled": true, "fields": {"speed": 2}}],
//    "children": [ ...objects... ]}
// Only "name" (and a component's "type") is required; every other key keeps the default shown
// (position 0, scale 1, no rotation); children nest at most 64 levels deep.
// Unknown keys, here and among a component's fields, are faults: a typo must not pass silently.
#pragma once

#include "engine/core/math.h"
#include "engine/data/json_fields.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

struct ComponentType;

// A reference path met in a component's fields, and where.
struct RefUse {
    std::string path;
    std::string pointer;
};

struct ComponentData {
    const ComponentType* type = nullptr;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
    std::string pointer;  // of the component's "fields" in the file
    std::vector<RefUse> refs;
};

struct ObjectData {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    float rotation = 0;
    Vec3 scale = Vec3::One();
    std::vector<ComponentData> components;
    std::vector<ObjectData> children;
    std::string pointer;  // of the object in the file

    size_t CountObjects() const;
};

// How the reference paths of a file are read.
enum class RefScope {
    Scene,     // every path names an object of the scene file (a leading "/" changes nothing)
    Template,  // without "/": an object of the template; with "/": of the world, when instantiated
};

// A path of the file's own objects: the first segment names a root, the rest descend by name.
// In a template the root's own name may be left out ("Label" for "Balloon/Label").
const ObjectData* FindInData(const std::vector<ObjectData>& roots, const std::string& path, RefScope scope);

// True if the path is resolved in the world at instantiation rather than inside the file.
bool IsWorldPath(const std::string& path, RefScope scope);

// Parses one object (and its subtree) at `pointer`; faults are appended to `errors`.
void ParseObject(const nlohmann::json& json, const std::string& pointer, ObjectData& out,
                 std::vector<FieldError>& errors);

// Checks that every in-file reference path of the objects names one of them.
void CheckReferences(const std::vector<ObjectData>& roots, RefScope scope, std::vector<FieldError>& errors);

// "file: /pointer: expected ...", one fault per line.
std::string DescribeErrors(const std::string& file, const std::vector<FieldError>& errors);

}  // namespace engine
