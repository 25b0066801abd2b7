// Makes the task level's component types known to scene data.
#pragma once

namespace game {

void RegisterTaskTypes();

}  // namespace game
