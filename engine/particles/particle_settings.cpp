/*
 * Draws a particle's number or colour; one random value mixes all channels, so colours stay
 * between the bounds.
 */
#include "engine/particles/particle_settings.h"

#include "engine/core/mathf.h"
#include "engine/core/random.h"

namespace engine {

float FloatRange::Draw() const {
    return isConstant() ? min : Random::Range(min, max);
}

Color ColorRange::Draw() const {
    return isConstant() ? min : Mathf::Lerp(min, max, Random::value());
}

}  // namespace engine
