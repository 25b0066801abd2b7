// Makes the rockets, the tint shot, the special powers and the particle force known to scene
// data by their type names.
#pragma once

namespace game {

void RegisterEffectTypes();

}  // namespace game
