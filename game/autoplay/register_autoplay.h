// The built-in player's part of the game's registration: its scene players, and the installer
// that starts it when the command line asks for it.
#pragma once

namespace game {

void RegisterAutoplay();

}  // namespace game
