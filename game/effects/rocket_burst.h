// The bang of a fireworks rocket: when the rocket is removed, its flight over, it bursts into a
// few big bursts of stars in balloon colours around where it stands, one big in the middle and
// smaller ones up and to the sides. Only the look: the rocket's mover still starts the rain. A
// rocket removed with a level on its way out (the child went back) bursts into nothing.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"

namespace game {

class RocketBurst final : public engine::Component {
    ENGINE_COMPONENT(RocketBurst)
public:
    engine::AssetRef<engine::Prefab> burst;  // a particle burst, tinted by its start colour
    int32_t count = 3;
    float spread = 1.6f;      // how far the side bursts stand from the middle one
    float sideScale = 0.7f;   // their size against the middle one's
    float lifetime = 3.0f;    // seconds until a burst is removed

    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace game
