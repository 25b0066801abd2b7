#include "game/parents/register_parents.h"

#include "engine/core/component_type.h"
#include "game/parents/parents_gate.h"

namespace game {

void RegisterParentsTypes() { engine::ComponentRegistry::Register<ParentsGate>(); }

}  // namespace game
