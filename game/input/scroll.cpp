/*
 * Places the strip anew each frame from the clock and its start position, so no rounding error
 * piles up.
 */
#include "game/input/scroll.h"

#include "engine/core/mathf.h"
#include "engine/core/time.h"

namespace game {

void scroll::Update() {
    // At speed 2 and tile size 5, second 3 gives 6, which wraps to 1.
    const float r = engine::Mathf::Repeat(engine::Time::time() * scrollSpeed, tileSizeZ);
    transform().SetPosition(startPosition + engine::Vec3{r, 0, 0});
}

void scroll::Fields(engine::FieldVisitor& f) {
    f("scrollSpeed", scrollSpeed);
    f("tileSizeZ", tileSizeZ);
    f("startPosition", startPosition);
}

}  // namespace game
