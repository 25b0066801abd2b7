// Makes the folder manager and its interface known to scene data by their type names.
#pragma once

namespace game {

void RegisterFileTypes();

}  // namespace game
