/*
 * Works out a screen point in pixels from the screen size at the time of the call; after a resize
 * the offset is stale until UpdateLocation runs again.
 */
#include "game/task/location.h"

#include "engine/platform/screen.h"

namespace game {

void Location::UpdateLocation() {
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    using GlobalEnums::Point;
    switch (pointLocation) {
        case Point::TopLeft:
            offset = {0, 0};
            break;
        case Point::TopRight:
            offset = {w, 0};
            break;
        case Point::BottomLeft:
            offset = {0, h};
            break;
        case Point::BottomRight:
            offset = {w, h};
            break;
        case Point::Center:
            // Halved as floats: a 1081 by 1920 screen gives {540.5, 960}.
            offset = {w / 2, h / 2};
            break;
        default:
            break;
    }
}

}  // namespace game
