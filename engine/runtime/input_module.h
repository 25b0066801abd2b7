// Setting up input for a run: the input system in the runtime's world (it takes the frame's
// events and routes presses first thing every frame) and the input automation commands.
// Input has no component types of its own; the interface's are in engine/ui/register_ui_types.h.
#pragma once

namespace engine {

// Registers the input commands and an installer (InstallOrder::kInput) that gives the runtime's
// world its input system.
void RegisterInputTypes();

}  // namespace engine
