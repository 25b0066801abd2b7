/*
 * Adds FileManager and FileGUI to the engine's component registry; RegisterAll calls this with the
 * other folders' registrations.
 */
#include "game/files/register_files.h"

#include "engine/core/component_type.h"
#include "game/files/file_gui.h"
#include "game/files/file_manager.h"

namespace game {

void RegisterFileTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<FileManager>();
    ComponentRegistry::Register<FileGUI>();
}

}  // namespace game
