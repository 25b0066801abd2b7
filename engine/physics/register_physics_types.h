// Makes the physics components known to scene data by their type names.
#pragma once

namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
