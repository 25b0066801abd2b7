/*
 * Logs a line, then has the shared FileManager, made here if necessary, set its data folder.
 */
#include "game/files/file_gui.h"

#include "engine/core/log.h"
#include "game/files/file_manager.h"

namespace game {

void FileGUI::Start() {
    engine::Log::Info("Starting File Manager GUI");
    FileManager::Instance()->initialize();
}

}  // namespace game
