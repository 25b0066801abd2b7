// A rocket that steers towards a fixed point and, once it has come within 0.3 units of it,
// stops turning for good and flies straight on (see PointFlight).
#pragma once

#include "game/effects/point_flight.h"

namespace game {

class RocketScript final : public PointFlight {
    ENGINE_COMPONENT(RocketScript)
};

}  // namespace game
