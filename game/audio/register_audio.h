// Makes the sound manager and the animated picture player known to scene data by their type names.
#pragma once

namespace game {

void RegisterAudioTypes();

}  // namespace game
