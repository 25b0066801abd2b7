// Makes the touch and gesture kit, the sand spawner, the hit area, the enemy spawner and the
// folder manager known to scene data by their type names.
#pragma once

namespace game {

void RegisterTouchKitTypes();

}  // namespace game
