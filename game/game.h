// The game's one front door to the engine. Call RegisterAll once, after the engine's modules
// (engine::AddEngineModules) and before the run starts.
#pragma once

namespace game {

// Makes the game known to the engine: every component type scene data may name, the built-in
// player, and what the `state` command reports.
void RegisterAll();

}  // namespace game
