/*
 * Registers the flying balloon, tint, special power and force components with the engine's
 * registry; the odd spellings are the class names themselves, so they must match the headers.
 */
#include "game/register_kit.h"

#include "engine/core/component_type.h"
#include "game/balloons/baloon_flying_script.h"
#include "game/effects/custom_force.h"
#include "game/effects/speccial_power_script.h"
#include "game/effects/speccial_power_script2.h"
#include "game/effects/tint_script.h"

namespace game {

void RegisterKitTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<BaloonFlyingScript>();
    ComponentRegistry::Register<TintScript>();
    ComponentRegistry::Register<SpeccialPowerScript>();
    ComponentRegistry::Register<SpeccialPowerScript2>();
    ComponentRegistry::Register<CustomForce>();
}

}  // namespace game
