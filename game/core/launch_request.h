// What this run's command line asks of the game: a language for this run only (--lang) and a
// scene to go to instead of the splash's own target (--scene). The game's installer copies them
// from the runtime's options into the runtime's world; the splash and the game state read them
// from the running world, so a test sets them in its own world without touching the process.
#pragma once

#include <string>

namespace engine {
class Runtime;
}

namespace game {

struct LaunchRequest {
    std::string language;  // empty: the stored or device language
    std::string scene;     // empty: the splash's own target
};

// The running world's request (empty with no world, or when nothing was asked).
const LaunchRequest& RequestedAtLaunch();
// Adds the runtime installer that fills the runtime world's request from its options.
void RegisterLaunchRequestInstaller();

}  // namespace game
