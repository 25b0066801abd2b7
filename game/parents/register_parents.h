// Makes the parents' gate and the parents' page known to the engine.
#pragma once

namespace game {
void RegisterParentsTypes();
}
