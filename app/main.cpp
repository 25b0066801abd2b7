// Sky Sums: reads the command line, registers the game with the engine and runs it.
#include "engine/runtime/engine_modules.h"
#include "engine/runtime/runtime.h"
#include "game/game.h"

int main(int argc, char** argv) {
    const engine::ParsedCommandLine parsed = engine::ParseCommandLine(argc, argv);
    if (auto exitCode = engine::ReportCommandLine(parsed, "skysums")) return *exitCode;

    engine::RuntimeSettings settings;
    settings.assetFolders = {SKYSUMS_SOURCE_ASSETS, SKYSUMS_INSTALLED_ASSETS};
    settings.windowIcon = "images/app_icon.svg";
    engine::AddEngineModules();
    game::RegisterAll();
    engine::Runtime runtime(parsed.options, settings);
    return runtime.Run();
}
