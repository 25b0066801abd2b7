// The engine's own commands: post, query, objects, find, state, set, call and screenshot.
// (The runtime adds advance and quit; the input module adds the taps, swipe, key and tilt.)
#pragma once

namespace engine {

// Safe to call more than once.
void RegisterBuiltinCommands();

}  // namespace engine
