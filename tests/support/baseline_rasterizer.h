// The processor rasteriser as it was before it drew four pixels at a time (one pixel per step
// in the scaled path), kept unchanged so that the benchmark can time the same frame with both
// and the tests can check that the pictures still agree.
#pragma once

#include "engine/render/software_rasterizer.h"

namespace baseline {

struct SoftwareRasterizer {
    static void Clear(engine::PixelTarget target, uint32_t color);
    static void Fill(engine::PixelTarget target, engine::PixelBox clip, engine::Rect dest, engine::Color color,
                     engine::BlendMode blend);
    static void Draw(engine::PixelTarget target, engine::PixelBox clip, const engine::Texture& source,
                     engine::Rect sourceRect, const engine::Parallelogram& place, engine::Color tint,
                     engine::BlendMode blend);
};

}  // namespace baseline
