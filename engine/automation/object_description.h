// The `query` answer for one object: name, path, active flags, tag, layer, world position, every
// component with its bound fields, and the paths of its children.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

nlohmann::json DescribeObject(GameObject& object);

}  // namespace engine
