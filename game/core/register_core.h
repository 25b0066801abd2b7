// Makes the game state, the loaders, the splash screen and the screen controller known to scene
// data by their type names, and adds the installer that hands them the run's launch request.
#pragma once

namespace game {

void RegisterCoreTypes();

}  // namespace game
