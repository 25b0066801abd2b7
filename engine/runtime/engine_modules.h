// The engine's own modules, made ready for a run: their component types and asset loaders are
// registered at once, and installers are added for the parts that need the running world.
#pragma once

namespace engine {

// Call once, before Runtime::Run (the app does, before the game registers itself).
void AddEngineModules();

}  // namespace engine
