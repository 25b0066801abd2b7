/*
 * Carries the command line's language and scene to the game through a record kept in the world,
 * which an installer fills and one accessor reads.
 */
#include "game/core/launch_request.h"

#include "engine/core/world.h"
#include "engine/runtime/runtime.h"

namespace game {

const LaunchRequest& RequestedAtLaunch() {
    // Static, so the reference returned without a world stays valid.
    static const LaunchRequest none;
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->Local<LaunchRequest>() : none;
}

void RegisterLaunchRequestInstaller() {
    // Before the first scene (Boot) loads, like every installer.
    engine::Runtime::AddInstaller("launch request", engine::InstallOrder::kScenes, [](engine::Runtime& rt) {
        LaunchRequest& request = rt.world().Local<LaunchRequest>();
        request.language = rt.options().lang;
        request.scene = rt.options().scene;
    });
}

}  // namespace game
