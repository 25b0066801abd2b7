// The picture of a particle without a sprite of its own: a soft white dot (fully opaque at the
// centre, fading to clear at the rim), made once on first use.
#pragma once

#include "engine/render/sprite.h"

namespace engine {

const Sprite& DefaultParticleSprite();

}  // namespace engine
