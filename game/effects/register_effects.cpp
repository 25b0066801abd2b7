/*
 * Lists the effect components for the engine's registry in a single function.
 */
#include "game/effects/register_effects.h"

#include "engine/core/component_type.h"
#include "game/effects/custom_force.h"
#include "game/effects/pen_rocket_rain_movement_script.h"
#include "game/effects/rocket_burst.h"
#include "game/effects/rocket_escorts.h"
#include "game/effects/pen_rocket_train_script.h"
#include "game/effects/rocket_script.h"
#include "game/effects/speccial_power_script.h"
#include "game/effects/speccial_power_script2.h"
#include "game/effects/special_effects_helper.h"
#include "game/effects/tint_script.h"

namespace game {

// A new effect component needs its own line here before scene data can name it. PointFlight is
// left out on purpose of its role as a shared base: RocketScript and TintScript, the flights that
// scene data names, are registered instead.
void RegisterEffectTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<SpecialEffectsHelper>();
    ComponentRegistry::Register<PenRocketRainMovementScript>();
    ComponentRegistry::Register<RocketBurst>();
    ComponentRegistry::Register<RocketEscorts>();
    ComponentRegistry::Register<RocketScript>();
    ComponentRegistry::Register<PenRocketTrainScript>();
    ComponentRegistry::Register<TintScript>();
    ComponentRegistry::Register<SpeccialPowerScript>();
    ComponentRegistry::Register<SpeccialPowerScript2>();
    ComponentRegistry::Register<CustomForce>();
}

}  // namespace game
