/*
 * Enters six component types into the engine's registry in one call, then adds the launch-request
 * installer.
 */
#include "game/core/register_core.h"

#include "engine/core/component_type.h"
#include "game/core/add_controller.h"
#include "game/core/game_state.h"
#include "game/core/launch_request.h"
#include "game/core/loader.h"
#include "game/core/screen_controller.h"
#include "game/core/splash_screen.h"
#include "game/core/splash_screen_loader.h"

namespace game {

void RegisterCoreTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GameState>();
    ComponentRegistry::Register<Loader>();
    ComponentRegistry::Register<SplashScreen>();
    ComponentRegistry::Register<SplashScreenLoader>();
    ComponentRegistry::Register<ScreenController>();
    ComponentRegistry::Register<AddController>();
    // Not a component type: the request is filled later, when the lambda given to AddInstaller
    // runs.
    RegisterLaunchRequestInstaller();
}

}  // namespace game
