// Drawing into RGBA pixel memory on the processor: fills and textured parallelograms (any
// position, size, turn and mirror) with tint and blending. It is what the headless picture and
// windows without a graphics card draw with; SDL's own software renderer turns sprites about
// ten times slower.
//
// Pixels are 0xAABBGGRR (R in the lowest byte), rows top first, as Texture::raw() holds them.
#pragma once

#include "engine/core/math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture;
enum class BlendMode;

struct PixelTarget {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// A rectangle of whole pixels, x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Where a source rectangle lands: its top-left corner goes to origin, a step across its whole
// width adds across, a step down its whole height adds down (target pixels, y down).
struct Parallelogram {
    Vec2 origin, across, down;
};

// Quicker ways Draw takes for common placements, each giving the pixels of the way it replaces
// (exactly, or as said); tests and the benchmark turn them off to compare.
struct DrawShortcuts {
    // A placement within float rounding of a whole quarter turn (cos 90 degrees is -4e-8 in
    // floats) is drawn at the exact turn, each row then reading along one source row: 90, 180
    // and 270 degrees give the pixels of the exact turn, within one step per channel of the
    // rounded one.
    bool squareTurns = true;
    // A scaled row whose source texels are all one colour (a sky's gradient stretched across)
    // is filled with that colour.
    bool oneColourRows = true;
    // Blended or added, a texel of alpha 0 leaves its pixel as it was: the clear texels at
    // either end of a source row (a round balloon's corners, a particle's, a string's sides)
    // are neither resampled nor mixed in. The same pixels.
    bool skipClearEnds = true;
    // An untinted scaled row, opaque or blended over texels that are all opaque, is mixed
    // straight into the target, not into a row of its own first. The same pixels.
    bool opaqueRowsStraight = true;
};

class SoftwareRasterizer {
public:
    static void Clear(PixelTarget target, uint32_t color);
    static void Fill(PixelTarget target, PixelBox clip, Rect dest, Color color, BlendMode blend);
    static void Draw(PixelTarget target, PixelBox clip, const Texture& source, Rect sourceRect,
                     const Parallelogram& place, Color tint, BlendMode blend, const DrawShortcuts& shortcuts = {});

    // Whether Draw with this placement and clip writes every pixel of the target, and writes
    // each with a value of the source alone (not mixed with what was there): then a clear
    // just before it changes nothing. `sourceOpaque` says every texel of sourceRect is opaque.
    static bool HidesWholeTarget(PixelTarget target, PixelBox clip, const Texture& source, Rect sourceRect,
                                 const Parallelogram& place, Color tint, BlendMode blend, bool sourceOpaque);
    // Whether every texel Draw reads for sourceRect is opaque (a scan of the region).
    static bool OpaqueRegion(const Texture& source, Rect sourceRect);

    // A scaled draw that is neither turned nor sheared, resampled once: the pixels Draw would
    // mix in (before tint and blending) for the target pixels in `box` (all of them within
    // `bounds`). Meant for a draw repeated unchanged frame after frame (the same texture serial,
    // source and placement): DrawResampled then gives the very pixels Draw gives, for any clip.
    struct Resampled {
        PixelBox box;
        std::vector<uint32_t> pixels;  // box's rows, top first
        // Per row, the columns (from box.x0) from the first to past the last pixel of alpha above 0.
        std::vector<int> from, to;
    };
    // False when Draw would take another way for this placement (unscaled, turned, sheared).
    static bool Resample(PixelBox bounds, const Texture& source, Rect sourceRect, const Parallelogram& place,
                         Resampled& out);
    static void DrawResampled(PixelTarget target, PixelBox clip, const Resampled& picture, Color tint, BlendMode blend,
                              const DrawShortcuts& shortcuts = {});

    // Whether a fill of this colour, or a draw with this tint, leaves every pixel as it was (a
    // clear colour blended or added): such draws change nothing and need not be shown.
    static bool FillChangesNothing(Color color, BlendMode blend);
    static bool DrawChangesNothing(Color tint, BlendMode blend);

    // Parallelogram of a rectangle turned clockwise (on the screen, y down) about its centre.
    static Parallelogram Turned(Rect dest, float angleDegrees, bool flipX, bool flipY);
};

}  // namespace engine
