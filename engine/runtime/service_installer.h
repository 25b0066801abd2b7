// Puts the real services in place for a run, from the command line: the store and the analytics
// file in the data folder, the languages of the assets folder, the clock (--now), the network
// (--offline), adverts (--ads demo), and the quit path of the runtime. At shutdown the store
// writes whatever is still pending.
#pragma once

#include "engine/base/options.h"

namespace engine {

class World;

// Adds the installer to the runtime, once per run (AddEngineModules does, after the installers of
// an earlier run were cleared).
void RegisterServiceInstaller();
// What the installer does, for callers that run no Runtime; with a world that draws, the demo
// advert placeholder is drawn into it.
void InstallServices(const Options& options, World* world = nullptr);

// The file names in the data folder.
inline constexpr const char* kStoreFileName = "progress.json";
inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

}  // namespace engine
