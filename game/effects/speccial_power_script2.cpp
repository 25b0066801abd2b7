/*
 * Starts the rise on request and destroys the object in the callback given to PowerRise.
 */
#include "game/effects/speccial_power_script2.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/effects/power_rise.h"

namespace game {

void SpeccialPowerScript2::ActivateStar() {
    if (rising_) return;
    // Set before the rise starts and not cleared again, so a repeated call cannot start a second
    // one.
    rising_ = true;
    PowerRise::Start(*this, [self = engine::Ref<SpeccialPowerScript2>(this)] {
        if (self) self->CallDestroy();
    });
}

void SpeccialPowerScript2::CallDestroy() {
    engine::Destroy(gameObject());
}

void SpeccialPowerScript2::Operations(engine::OperationTable<SpeccialPowerScript2>& ops) {
    ops("ActivateStar", &SpeccialPowerScript2::ActivateStar);
    ops("CallDestroy", &SpeccialPowerScript2::CallDestroy);
}

}  // namespace game
