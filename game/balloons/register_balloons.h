// Makes the balloons and the score counters known to scene data by their type names.
#pragma once

namespace game {

void RegisterBalloonTypes();

}  // namespace game
