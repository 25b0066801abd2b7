// A scene file: assets/scenes/NAME.json, {"objects": [ ...objects in the form of object_data.h ]}.
// Every reference path in it names an object of the same file, with or without a leading "/".
#pragma once

#include "engine/data/load_result.h"
#include "engine/data/object_data.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

struct SceneData {
    std::string name;
    std::string file;
    std::vector<ObjectData> roots;
};

// The file of a scene name: scenes/NAME.json under the assets folder.
std::string SceneFilePath(const std::string& name);

// Reads and checks the scene file of `name`; `out` is only usable when the result is ok.
LoadResult ParseScene(const std::string& name, SceneData& out);

// Makes every object of the scene in the world: fields and references are set before any
// Awake runs. Returns the roots made, in file order.
std::vector<GameObject*> BuildScene(World& world, const SceneData& scene);

}  // namespace engine
