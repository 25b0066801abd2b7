// The real game as the tests and benchmarks start it in their own process: what the binary
// installs, headless, on this checkout's assets, with a data folder of the caller's, a fixed seed,
// in English and without a network.
//
//     testing_support::InstallTheGame();
//     engine::Runtime runtime(testing_support::HeadlessGameOptions(data.path(), 5));
#pragma once

#include "engine/base/options.h"
#include "engine/runtime/engine_modules.h"
#include "engine/runtime/runtime.h"
#include "game/game.h"

#include <cstdint>
#include <string>

namespace testing_support {

// The installers app/main.cpp adds, in its order, in place of any an earlier run left.
inline void InstallTheGame() {
    engine::Runtime::ClearInstallers();
    engine::AddEngineModules();
    game::RegisterAll();
}

inline engine::Options HeadlessGameOptions(const std::string& dataDir, uint64_t seed) {
    engine::Options o;
    o.headless = true;
    o.assets = std::string(SKYSUMS_SOURCE_DIR) + "/assets";
    o.dataDir = dataDir;
    o.seed = seed;
    o.lang = "en-US";
    o.offline = true;
    return o;
}

}  // namespace testing_support
