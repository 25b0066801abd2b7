// Which parts of a picture may have changed, in tiles of kRows rows by tileWidth() columns: a
// bit a tile, one word for each band of kRows rows (a picture is at most 64 tiles across), and
// in each marked tile the box around what was marked there, so that a small draw reaching into
// a tile asks for its own few pixels, not the whole tile.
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
    // The pixels of the box (within the picture) are marked.
    void Mark(PixelBox box);
    // The tiles of `other` (a picture of the same size) that meet the box, as far as they are
    // marked there and lie in the box.
    void MarkWithin(const DirtyTiles& other, PixelBox box);
    // The tiles any pixel of the box lies in are no longer marked.
    void Unmark(PixelBox box);
    // The tiles whose marked pixels all lie in the box are no longer marked.
    void UnmarkCovered(PixelBox box);
    void MarkTile(int band, int tile);
    // Marks the pixels x0 <= x < x1, y0 <= y < y1 of one tile, counted from its top-left corner
    // (for a caller that walks the tiles of a box itself).
    void MarkInTile(int band, int tile, int x0, int y0, int x1, int y1) {
        if (!all_) Add(band, tile, x0, y0, x1, y1);
    }
    void UnmarkTile(int band, int tile);
    // The tile's pixels, within the picture.
    PixelBox TileBox(int band, int tile) const;
    // The box around the tile's marked pixels (empty when it has none).
    PixelBox MarkedBox(int band, int tile) const {
        if (all_) return TileBox(band, tile);
        if (!(bands_[band] >> tile & 1u)) return {0, 0, 0, 0};
        const Span& s = spans_[static_cast<size_t>(band) * 64 + tile];
        const int left = tile * tileWidth_, top = band * kRows;
        return {left + s.x0, top + s.y0, left + s.x1, top + s.y1};
    }
    int tilesAcross() const { return (width_ + tileWidth_ - 1) / tileWidth_; }

    bool all() const { return all_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int tileWidth() const { return tileWidth_; }
    int bands() const { return static_cast<int>(bands_.size()); }
    bool Marked(int band, int tile) const { return all_ || (bands_[band] >> tile & 1u); }
    // The marked tiles of a band, as one word (bit t for tile t).
    uint64_t BandBits(int band) const { return all_ ? ~uint64_t{0} >> (64 - tilesAcross()) : bands_[band]; }
    // Calls f(x0, x1) for each run of marked tiles of a band, as pixel columns x0 <= x < x1.
    template <class F>
    void ForEachRun(int band, F&& f) const {
        const uint64_t bits = BandBits(band);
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
    // Calls f(box) for the marked pixels of a band, tile by tile, left to right; neighbouring
    // tiles whose boxes meet at their common edge with the same rows come as one box.
    template <class F>
    void ForEachBox(int band, F&& f) const {
        uint64_t bits = BandBits(band);
        PixelBox run{0, 0, 0, 0};
        while (bits) {
            const int tile = __builtin_ctzll(bits);
            bits &= bits - 1;
            const PixelBox box = MarkedBox(band, tile);
            if (!run.empty() && run.x1 == box.x0 && run.y0 == box.y0 && run.y1 == box.y1) {
                run.x1 = box.x1;
                continue;
            }
            if (!run.empty()) f(run);
            run = box;
        }
        if (!run.empty()) f(run);
    }

private:
    // A marked tile's box, in pixels from the tile's top-left corner.
    struct Span {
        uint16_t x0, y0, x1, y1;
    };
    PixelBox Within(PixelBox box) const;
    uint64_t ColumnsOf(PixelBox box) const;  // a box within the picture
    void Spell();                            // "all marked" as bits and whole-tile boxes
    // Marks the box x0 <= x < x1, y0 <= y < y1 of a tile, in pixels from its top-left corner.
    void Add(int band, int tile, int x0, int y0, int x1, int y1) {
        const auto at = [](int v) { return static_cast<uint16_t>(v); };
        Span& s = spans_[static_cast<size_t>(band) * 64 + tile];
        const uint64_t bit = uint64_t{1} << tile;
        if (!(bands_[band] & bit)) {
            bands_[band] |= bit;
            s = {at(x0), at(y0), at(x1), at(y1)};
            return;
        }
        if (x0 < s.x0) s.x0 = at(x0);
        if (y0 < s.y0) s.y0 = at(y0);
        if (x1 > s.x1) s.x1 = at(x1);
        if (y1 > s.y1) s.y1 = at(y1);
    }
    void Add(int band, int tile, PixelBox box) {
        const int left = tile * tileWidth_, top = band * kRows;
        Add(band, tile, box.x0 - left, box.y0 - top, box.x1 - left, box.y1 - top);
    }

    int width_ = 0, height_ = 0, tileWidth_ = 16;
    bool all_ = true;
    std::vector<uint64_t> bands_;
    std::vector<Span> spans_;  // 64 a band; only marked tiles' are meaningful
};

}  // namespace engine
