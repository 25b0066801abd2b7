// A fireworks rocket seldom flies alone. On its first frame it sends a few copies of itself up
// beside it, only for the look: they aim to the sides of its target, burst a little earlier and
// once each, start no rain and play their launch sound softer. The rocket itself, and so the
// rain it starts, stays as it is. It stands first on the rocket, so that it copies the rocket
// before the rocket's mover starts (and draws its own cruising speed).
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace game {

class RocketEscorts final : public engine::Component {
    ENGINE_COMPONENT(RocketEscorts)
public:
    int32_t count = 2;
    float spread = 0.8f;      // launch places beside the rocket, by turns left and right, in rocket sizes
    float aimSpread = 2.5f;   // how far to the side of the rocket's target each one steers
    float firstBurst = 3.2f;  // seconds from launch to the first one's burst
    float burstStep = 0.45f;  // and between one burst and the next
    float volume = 0.5f;      // their launch sound against the rocket's

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace game
