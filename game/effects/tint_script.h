// A tint shot: flies towards a fixed point as a rocket does (see PointFlight).
#pragma once

#include "game/effects/point_flight.h"

namespace game {

class TintScript final : public PointFlight {
    ENGINE_COMPONENT(TintScript)
};

}  // namespace game
