/*
 * Keeps the marks of changed pixels as one bit a tile plus a box inside each marked tile. Resize()
 * comes first, as it sets the tile width and the storage that the other methods index. While all_
 * is set the bits and boxes are out of date; marking then does nothing, and unmarking first calls
 * Spell() to write them out.
 */
#include "engine/render/dirty_tiles.h"

#include <algorithm>

namespace engine {

// Tiles widen so that 64 bits cover a row: width 540 keeps 16 columns (34 tiles), width 2000 needs
// 32 (63 tiles).
void DirtyTiles::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // 16 columns or a multiple of 16, so that tiles start where four-pixel groups do.
    tileWidth_ = std::max(16, ((width_ + 63) / 64 + 15) / 16 * 16);
    bands_.assign(static_cast<size_t>((height_ + kRows - 1) / kRows), 0);
    spans_.assign(bands_.size() * 64, Span{0, 0, 0, 0});
    all_ = true;
}

// The boxes are left as they are: Add() overwrites a tile's box when its bit was clear.
void DirtyTiles::Clear() {
    std::fill(bands_.begin(), bands_.end(), 0);
    all_ = false;
}

PixelBox DirtyTiles::Within(PixelBox box) const {
    return {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, width_), std::min(box.y1, height_)};
}

// The bits of the tiles from the one holding column x0 to the one holding column x1 - 1.
uint64_t DirtyTiles::ColumnsOf(PixelBox box) const {
    const int t0 = box.x0 / tileWidth_, t1 = (box.x1 - 1) / tileWidth_;
    // Shifting a 64-bit word by 64 is undefined, hence the separate case for tile 63. For tiles 1
    // to 2, upTo is 0b111 and the result 0b110.
    const uint64_t upTo = t1 >= 63 ? ~uint64_t{0} : (uint64_t{1} << (t1 + 1)) - 1;
    return upTo & ~((uint64_t{1} << t0) - 1);
}

void DirtyTiles::Spell() {
    if (!all_) return;
    // Must come before the loop, since MarkTile() does nothing while all_ is set.
    all_ = false;
    for (int b = 0; b < bands(); ++b) {
        bands_[b] = 0;
        for (int t = 0; t < tilesAcross(); ++t) MarkTile(b, t);
    }
}

void DirtyTiles::Mark(PixelBox box) {
    if (all_) return;
    box = Within(box);
    if (box.empty()) return;
    // Only the first and last tiles can be covered in part across; those between take their full
    // width.
    const int t0 = box.x0 / tileWidth_, t1 = (box.x1 - 1) / tileWidth_;
    for (int b = box.y0 / kRows; b <= (box.y1 - 1) / kRows; ++b) {
        const int top = b * kRows, y0 = std::max(box.y0 - top, 0), y1 = std::min(box.y1 - top, kRows);
        for (int t = t0; t <= t1; ++t) {
            const int left = t * tileWidth_;
            Add(b, t, t == t0 ? box.x0 - left : 0, y0, t == t1 ? box.x1 - left : tileWidth_, y1);
        }
    }
}

void DirtyTiles::MarkWithin(const DirtyTiles& other, PixelBox box) {
    if (all_) return;
    // Without usable tile boxes in `other`, the whole box is marked, which may be too much but
    // never too little.
    if (other.all_ || other.width_ != width_ || other.height_ != height_) {
        Mark(box);
        return;
    }
    box = Within(box);
    if (box.empty()) return;
    for (int b = box.y0 / kRows; b <= (box.y1 - 1) / kRows; ++b) {
        uint64_t bits = other.bands_[b] & ColumnsOf(box);
        while (bits) {
            const int t = __builtin_ctzll(bits);
            bits &= bits - 1;
            const PixelBox m = other.MarkedBox(b, t);
            const PixelBox part{std::max(m.x0, box.x0), std::max(m.y0, box.y0), std::min(m.x1, box.x1),
                                std::min(m.y1, box.y1)};
            if (!part.empty()) Add(b, t, part);
        }
    }
}

// Drops whole tiles, so marked pixels outside the box are forgotten too if they share a tile with
// it.
void DirtyTiles::Unmark(PixelBox box) {
    box = Within(box);
    if (box.empty()) return;
    Spell();
    const uint64_t bits = ColumnsOf(box);
    for (int b = box.y0 / kRows; b <= (box.y1 - 1) / kRows; ++b) bands_[b] &= ~bits;
}

void DirtyTiles::UnmarkCovered(PixelBox box) {
    box = Within(box);
    if (box.empty()) return;
    Spell();
    for (int b = box.y0 / kRows; b <= (box.y1 - 1) / kRows; ++b) {
        // Works on a copy of the word, so bits can be cleared in bands_ during the walk.
        uint64_t bits = bands_[b] & ColumnsOf(box);
        while (bits) {
            const int t = __builtin_ctzll(bits);
            bits &= bits - 1;
            const PixelBox m = MarkedBox(b, t);
            if (m.x0 >= box.x0 && m.y0 >= box.y0 && m.x1 <= box.x1 && m.y1 <= box.y1) bands_[b] &= ~(uint64_t{1} << t);
        }
    }
}

void DirtyTiles::MarkTile(int band, int tile) {
    if (!all_) Add(band, tile, TileBox(band, tile));
}

void DirtyTiles::UnmarkTile(int band, int tile) {
    Spell();
    bands_[band] &= ~(uint64_t{1} << tile);
}

PixelBox DirtyTiles::TileBox(int band, int tile) const {
    return Within({tile * tileWidth_, band * kRows, (tile + 1) * tileWidth_, (band + 1) * kRows});
}

}  // namespace engine
