// Which parts of a picture may have changed, in tiles of kRows rows by tileWidth() columns: a
// bit a tile, one word for each band of kRows rows (a picture is at most 64 tiles across).
#pragma once

#include "engine/render/software_rasterizer.h"

#include <cstdint>
#include <vector>

namespace engine {

class DirtyTiles {
public:
    static constexpr int kRows = 16;

    // A picture of this size, all of it marked.
    void Resize(int width, int height);
    void MarkAll() { all_ = true; }
    void Clear();
    // The tiles any pixel of the box lies in.
    void Mark(PixelBox box);
    // The tiles of `other` (a picture of the same size) that meet the box.
    void MarkWithin(const DirtyTiles& other, PixelBox box);
    // The tiles any pixel of the box lies in are no longer marked.
    void Unmark(PixelBox box);
    void MarkTile(int band, int tile);
    // The tile's pixels, within the picture.
    PixelBox TileBox(int band, int tile) const;
    int tilesAcross() const { return (width_ + tileWidth_ - 1) / tileWidth_; }

    bool all() const { return all_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int tileWidth() const { return tileWidth_; }
    int bands() const { return static_cast<int>(bands_.size()); }
    bool Marked(int band, int tile) const { return all_ || (bands_[band] >> tile & 1u); }
    // Calls f(x0, x1) for each run of marked tiles of a band, as pixel columns x0 <= x < x1.
    template <class F>
    void ForEachRun(int band, F&& f) const {
        const uint64_t bits = all_ ? ~uint64_t{0} : bands_[band];
        for (int tile = 0; tile < 64 && tile * tileWidth_ < width_;) {
            if (!(bits >> tile & 1u)) {
                ++tile;
                continue;
            }
            const int first = tile;
            while (tile < 64 && (bits >> tile & 1u)) ++tile;
            const int x1 = tile * tileWidth_ < width_ ? tile * tileWidth_ : width_;
            f(first * tileWidth_, x1);
        }
    }

private:
    PixelBox Within(PixelBox box) const;
    uint64_t ColumnsOf(PixelBox box) const;  // a box within the picture

    int width_ = 0, height_ = 0, tileWidth_ = 16;
    bool all_ = true;
    std::vector<uint64_t> bands_;
};

}  // namespace engine
