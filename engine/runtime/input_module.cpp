/*
 * Registers the input commands at once but leaves the input system to an installer, since that
 * needs a runtime's world.
 */
#include "engine/runtime/input_module.h"

#include "engine/automation/input_commands.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/runtime/runtime.h"

namespace engine {

void RegisterInputTypes() {
    RegisterInputCommands();
    Runtime::AddInstaller("input", InstallOrder::kInput, [](Runtime& runtime) { runtime.world().System<InputSystem>(); });
}

}  // namespace engine
