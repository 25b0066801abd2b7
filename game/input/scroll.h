// An endless strip: it slides along x at scrollSpeed and jumps back by tileSizeZ each time it
// has slid that far, so a strip of repeating tiles seems to run on for ever.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class scroll final : public engine::Component {
    ENGINE_COMPONENT(scroll)
public:
    float scrollSpeed = 0;  // world units per second
    float tileSizeZ = 0;    // the distance after which the strip jumps back (0: it stays put)
    engine::Vec3 startPosition;

    void Start() override { startPosition = transform().position(); }
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace game
