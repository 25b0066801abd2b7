/*
 * Keeps one scratch folder path for the whole process; its being non-empty is what marks the setup
 * as done. SetUp has to run before WriteAsset, which joins its paths to that folder.
 */
#include "fuzz_support.h"

#include "engine/automation/builtin_commands.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/runtime/engine_modules.h"
#include "engine/runtime/run_commands.h"
#include "game/game.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzzing {

namespace {
std::string g_assets;
}

void SetUp() {
    if (!g_assets.empty()) return;
    engine::AddEngineModules();
    engine::RegisterBuiltinCommands();
    engine::RegisterRunCommands();
    game::RegisterAll();
    engine::Log::SetConsoleLevel(engine::Log::Level::Error);
    std::string pattern = (std::filesystem::temp_directory_path() / "skysums-fuzz-XXXXXX").string();
    // mkdtemp swaps the X's for a unique ending in place, so afterwards pattern holds the real
    // folder's name.
    if (!mkdtemp(pattern.data())) std::abort();
    g_assets = pattern;
    engine::Assets::SetRoot(g_assets);
}

std::string WriteAsset(const std::string& path, const uint8_t* data, size_t size) {
    const std::filesystem::path full = std::filesystem::path(g_assets) / path;
    std::filesystem::create_directories(full.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before a reader opens it.
    std::ofstream(full, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    engine::Assets::ClearCache();  // every input is read afresh
    return full.string();
}

std::string AsText(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzzing
