// Setting up the platform for a run: a window with its renderer and event pump, or, headless,
// the software renderer drawing into memory (no display needed, screenshots still work).
#pragma once

#include "engine/platform/event_pump.h"

namespace engine {

class Runtime;

// The window's pointers and keys fed to the input module (the platform sits below input and
// does not know it).
InputSink FeedToInput();

// Opens the window (or the headless picture), installs the renderer into the runtime's world,
// hands the event pump and the present to the runtime's frame hooks, and routes window closing
// to Runtime::RequestClose. F11 toggles full screen.
void InstallPlatform(Runtime& runtime);

// Registers InstallPlatform with the runtime's installers (InstallOrder::kPlatform), and the
// render module's asset loaders and component types.
void AddPlatformInstallers();

}  // namespace engine
