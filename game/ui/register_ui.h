// Makes the menus' and the interface controls' components known to scene data by their type names.
#pragma once

namespace game {

void RegisterMenuTypes();

}  // namespace game
