/*
 * Numbers renderers from a shared counter and ranks their sorting layers, and supplies two
 * helpers: a world-space bounding rectangle and a running hash whose Add() calls chain, so the
 * order of the values matters.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
uint64_t g_renderersMade = 0;
}

Renderer::Renderer() : creationIndex_(NextCreationIndex()) {}

uint64_t Renderer::NextCreationIndex() { return ++g_renderersMade; }

int Renderer::SortingLayerIndex(const std::string& name) {
    if (name == "Background") return 0;
    if (name == "Foreground") return 2;
    return 1;
}

void Renderer::Fields(FieldVisitor& f) {
    f("sortingLayerName", sortingLayerName);
    f("sortingOrder", sortingOrder);
}

Rect WorldBoundsOf(const Rect& local, const Affine2D& m) {
    // Under a rotation a different corner becomes the extreme, so all four are carried over: a 2
    // by 1 rectangle turned 90 degrees comes out 1 by 2.
    const Vec3 corners[4] = {m.Apply({local.x, local.y}), m.Apply({local.x + local.width, local.y}),
                             m.Apply({local.x, local.y + local.height}),
                             m.Apply({local.x + local.width, local.y + local.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec3& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Words at a time: the render system sums up every renderer every frame.
StateHash& StateHash::Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    auto mix = [this](uint64_t word) {
        value_ ^= word;
        value_ *= 0x100000001b3ull;
        // Multiplying carries bits upward only, so the high bits are folded back down.
        value_ ^= value_ >> 29;
    };
    for (; size >= 8; size -= 8, bytes += 8) {
        uint64_t w;
        std::memcpy(&w, bytes, 8);
        mix(w);
    }
    if (size >= 4) {
        uint32_t w;
        std::memcpy(&w, bytes, 4);
        // The tag keeps tails of different width apart: a four-byte 5 mixes as 0x100000005, a
        // single byte 5 as 0x200000005.
        mix(w | 0x100000000ull);
        size -= 4, bytes += 4;
    }
    for (; size > 0; --size, ++bytes) mix(*bytes | 0x200000000ull);
    return *this;
}

}  // namespace engine
