// A screen anchor: the pixel point (origin top-left, y down) of a corner or the centre.
#pragma once

#include "engine/core/field_visitor.h"
#include "engine/core/math.h"
#include "game/core/global_enums.h"

namespace game {

struct Location {
    GlobalEnums::Point pointLocation = GlobalEnums::Point::TopLeft;
    engine::Vec2 offset;

    // Puts offset on the named point of the current screen; an unknown point leaves it.
    void UpdateLocation();

    void Fields(engine::FieldVisitor& f) {
        f("pointLocation", pointLocation);
        f("offset", offset);
    }
};

}  // namespace game
