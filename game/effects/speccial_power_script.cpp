/*
 * Gives PowerRise a callback that destroys this object. The callback holds an engine::Ref and
 * tests it first, since the component may be gone by the time it runs.
 */
#include "game/effects/speccial_power_script.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/effects/power_rise.h"

namespace game {

void SpeccialPowerScript::Start() {
    PowerRise::Start(*this, [self = engine::Ref<SpeccialPowerScript>(this)] {
        if (self) self->CallDestroy();
    });
}

void SpeccialPowerScript::CallDestroy() {
    engine::Destroy(gameObject());
}

void SpeccialPowerScript::Operations(engine::OperationTable<SpeccialPowerScript>& ops) {
    ops("CallDestroy", &SpeccialPowerScript::CallDestroy);
}

}  // namespace game
