// Makes the menus' and interface components, the animated picture player and the camera and
// screen effects known to the engine, and the built-in player's menu part.
#pragma once

namespace game {
void RegisterUiTypes();
}
