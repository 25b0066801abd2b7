// Makes the balloons, counters, effects, rockets, sound manager, waypoint mover and backgrounds
// known to scene data by their type names.
#pragma once

namespace game {

void RegisterBalloonTypes();

}  // namespace game
