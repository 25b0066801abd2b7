/*
 * Paints a white dot whose alpha falls with the square of the distance from the centre, and hands
 * the same sprite to every caller.
 */
#include "engine/particles/default_particle_sprite.h"

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
constexpr int kDotPixels = 32;

std::shared_ptr<Sprite> MakeDot() {
    auto texture = Texture::Create(kDotPixels, kDotPixels);
    const float half = kDotPixels / 2.0f;
    for (int y = 0; y < kDotPixels; ++y) {
        for (int x = 0; x < kDotPixels; ++x) {
            // Measured from pixel centres: pixel 0, 0 lies 15.5 off on both axes, so d is about
            // 1.37 and the negative alpha is clamped to 0.
            const float d = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
            const float alpha = Mathf::Clamp01(1 - d * d);  // soft towards the rim
            texture->SetPixel(x, y, {1, 1, 1, alpha});
        }
    }
    texture->Apply();
    // One unit across, so a particle's size is its scale.
    return Sprite::Create(texture, {0, 0, kDotPixels, kDotPixels}, {0.5f, 0.5f}, kDotPixels);
}
}  // namespace

const Sprite& DefaultParticleSprite() {
    static const std::shared_ptr<Sprite> dot = MakeDot();
    return *dot;
}

}  // namespace engine
