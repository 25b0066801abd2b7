// A live object written back in the form of scene and template files (object_data.h), with
// every bound field of its components. References are written as world paths, which are the
// scene's own paths for objects of the scene.
#pragma once

#include <nlohmann/json.hpp>

#include <vector>

namespace engine {

class GameObject;

nlohmann::json DumpObject(GameObject& object);
// {"objects": [...]}: a scene file of the given roots.
nlohmann::json DumpScene(const std::vector<GameObject*>& roots);

}  // namespace engine
