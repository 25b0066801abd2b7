// Makes the touch and gesture kit, the sand and enemy spawners, the hit area and the waypoint
// mover known to scene data by their type names.
#pragma once

namespace game {

void RegisterTouchTypes();

}  // namespace game
