// Makes the game known to the engine: every component type scene data may name, the services
// the game needs in place before the first scene, and what the `state` command reports.
#include "engine/automation/automation_hooks.h"
#include "engine/core/component_type.h"
#include "engine/data/json_fields.h"
#include "engine/runtime/service_installer.h"
#include "game/autoplay/auto_player.h"
#include "game/core/add_controller.h"
#include "game/core/game_state.h"
#include "game/core/loader.h"
#include "game/core/screen_controller.h"
#include "game/core/splash_screen.h"
#include "game/core/splash_screen_loader.h"
#include "game/parents/register_parents.h"
#include "game/register_balloons.h"
#include "game/register_kit.h"
#include "game/register_touch_kit.h"
#include "game/register_ui.h"
#include "game/task/register_task.h"
#include "game/visuals/fading.h"

namespace game {
namespace {

void RegisterCoreTypes() {
    engine::ComponentRegistry::Register<GameState>();
    engine::ComponentRegistry::Register<Loader>();
    engine::ComponentRegistry::Register<SplashScreen>();
    engine::ComponentRegistry::Register<SplashScreenLoader>();
    engine::ComponentRegistry::Register<ScreenController>();
    engine::ComponentRegistry::Register<AddController>();
}

void RegisterVisualTypes() { engine::ComponentRegistry::Register<Fading>(); }

}  // namespace

void RegisterAll() {
    RegisterCoreTypes();
    RegisterTaskTypes();
    RegisterBalloonTypes();
    RegisterKitTypes();
    RegisterTouchKitTypes();
    RegisterUiTypes();
    RegisterParentsTypes();
    RegisterAutoplay();
    RegisterVisualTypes();
    engine::RegisterServiceInstaller();
    engine::Automation::SetStateProvider([]() -> nlohmann::json {
        if (!GameState::Instance) return nlohmann::json::object();
        return engine::DumpFields(*GameState::Instance);
    });
}

}  // namespace game
