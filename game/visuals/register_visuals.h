// Makes the backgrounds, the fades and the camera and screen effects known to scene data by their
// type names.
#pragma once

namespace game {

void RegisterVisualTypes();

}  // namespace game
