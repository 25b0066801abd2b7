// Makes the particle components known to scene data by their type names.
#pragma once

namespace engine {

void RegisterParticleTypes();

}  // namespace engine
