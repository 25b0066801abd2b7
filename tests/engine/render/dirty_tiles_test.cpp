// Marked tiles of a picture: what a box marks, what another picture's marks give within a box,
// and the runs of columns they come back as, at the picture's edges too.
#include "engine/render/dirty_tiles.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

using namespace engine;

namespace {

using Runs = std::vector<std::pair<int, int>>;

// Checks which tiles a box marks and how the marks come back: as runs of columns, as boxes, or
// tile by tile. A picture of 540 x 960 has tiles of 16 x 16 pixels, 34 across in 60 bands, with
// the last column cut to 12 pixels. Boxes and runs leave out their right and bottom ends. A new
// picture is all marked, so a test that wants to start from nothing calls Clear after Resize.
Runs RunsOf(const DirtyTiles& tiles, int band) {
    Runs runs;
    tiles.ForEachRun(band, [&](int x0, int x1) { runs.push_back({x0, x1}); });
    return runs;
}

TEST(DirtyTilesTest, ABoxMarksTheTilesItReaches) {
    struct Case {
        const char* what;
        int width;
        PixelBox box;
        int band;
        Runs runs;
    };
    // In the second case columns 15 to 47 reach tiles 0, 1 and 2, and the run ends at 48 without
    // touching tile 3. The tiles grow with the width: 32 pixels at 1920, where the last one starts
    // at 1888, and 64 at 4096, which makes 64 tiles with the last starting at 4032.
    const Case cases[] = {
        {"one pixel", 540, {17, 3, 18, 4}, 0, {{16, 32}}},
        {"two tiles, ending on a tile's edge", 540, {15, 3, 48, 4}, 0, {{0, 48}}},
        {"the last tile is cut at the picture's edge", 540, {530, 20, 600, 21}, 1, {{528, 540}}},
        {"left of the picture and below it", 540, {-40, 950, 5, 2000}, 59, {{0, 16}}},
        {"a band it does not reach", 540, {0, 0, 540, 16}, 1, {}},
        {"a wide picture has wider tiles", 1920, {1900, 0, 1901, 1}, 0, {{1888, 1920}}},
        {"64 tiles across, the last bit", 4096, {4095, 0, 4096, 1}, 0, {{4032, 4096}}},
    };
    for (const Case& c : cases) {
        DirtyTiles tiles;
        tiles.Resize(c.width, 960);
        EXPECT_TRUE(tiles.all()) << "a new picture is all marked";
        tiles.Clear();
        tiles.Mark(c.box);
        EXPECT_EQ(RunsOf(tiles, c.band), c.runs) << c.what;
    }
    DirtyTiles tiles;
    tiles.Resize(540, 960);
    tiles.Clear();
    tiles.Mark({0, 0, 10, 10});
    // Columns 100 to 109 lie in tile 6, which is 96 to 112; tiles 1 to 5 between the marks stay
    // clear, so there are two runs.
    tiles.Mark({100, 5, 110, 6});
    EXPECT_EQ(RunsOf(tiles, 0), (Runs{{0, 16}, {96, 112}})) << "apart, they stay apart";
    tiles.MarkAll();
    EXPECT_EQ(RunsOf(tiles, 3), (Runs{{0, 540}}));
}

TEST(DirtyTilesTest, AnotherPicturesMarksWithinABox) {
    DirtyTiles drawn, shown;
    drawn.Resize(540, 960), shown.Resize(540, 960);
    drawn.Clear(), shown.Clear();
    drawn.Mark({20, 20, 30, 30});    // band 1, tile 1
    drawn.Mark({300, 20, 310, 30});  // band 1, tile 18
    drawn.Mark({20, 100, 30, 110});  // band 6
    // The box reaches tiles 0 to 12 of bands 0 to 3, so tile 18 and band 6 are left out.
    shown.MarkWithin(drawn, {0, 0, 200, 64});
    EXPECT_EQ(RunsOf(shown, 1), (Runs{{16, 32}})) << "only what lies in the box";
    EXPECT_TRUE(RunsOf(shown, 6).empty());
    drawn.MarkAll();
    shown.Clear();
    // The box ends at column 40 and row 20, inside tile 2 and band 1; both are marked whole, which
    // gives 0 to 48 in two bands.
    shown.MarkWithin(drawn, {0, 0, 40, 20});
    EXPECT_EQ(RunsOf(shown, 0), (Runs{{0, 48}})) << "all of the other: the whole box";
    EXPECT_EQ(RunsOf(shown, 1), (Runs{{0, 48}}));
    EXPECT_TRUE(RunsOf(shown, 2).empty());
}

TEST(DirtyTilesTest, UnmarkingAndSingleTiles) {
    DirtyTiles tiles;
    tiles.Resize(540, 960);
    // A single row of pixels is enough to unmark whole tiles: columns 20 to 39 reach tiles 1 and
    // 2, so 16 to 48 drops out of band 1.
    tiles.Unmark({20, 20, 40, 21});  // from all marked
    EXPECT_FALSE(tiles.all());
    EXPECT_EQ(RunsOf(tiles, 1), (Runs{{0, 16}, {48, 540}})) << "the tiles it reaches, and only those";
    EXPECT_EQ(RunsOf(tiles, 0), (Runs{{0, 540}}));
    tiles.Clear();
    tiles.MarkTile(59, 33);
    EXPECT_EQ(RunsOf(tiles, 59), (Runs{{528, 540}}));
    EXPECT_TRUE(tiles.Marked(59, 33));
    EXPECT_FALSE(tiles.Marked(59, 32));
    // 33 * 16 = 528 and 59 * 16 = 944; a full tile would end at 544, past the picture.
    const PixelBox last = tiles.TileBox(59, 33);
    EXPECT_EQ(last.x0, 528);
    EXPECT_EQ(last.x1, 540) << "cut at the picture's edge";
    EXPECT_EQ(last.y0, 944);
    EXPECT_EQ(last.y1, 960);
    EXPECT_EQ(tiles.tilesAcross(), 34);
}

// Each marked tile keeps the box around what was marked in it, so that a small draw asks for its
// own pixels only.
TEST(DirtyTilesTest, AMarkedTileKnowsTheBoxAroundWhatWasMarkedInIt) {
    struct Case {
        const char* what;
        std::vector<PixelBox> marks;
        int band, tile;
        PixelBox box;
    };
    // The box {10, 12, 20, 20} crosses the tile edges at 16 both ways, so each of its four tiles
    // keeps only its own piece: the first 10, 12 to 16, 16 and the last 16, 16 to 20, 20.
    const Case cases[] = {
        {"one pixel", {{17, 3, 18, 4}}, 0, 1, {17, 3, 18, 4}},
        {"two marks: the box around both", {{17, 3, 18, 4}, {20, 1, 22, 2}}, 0, 1, {17, 1, 22, 4}},
        {"the same, the other way round", {{20, 1, 22, 2}, {17, 3, 18, 4}}, 0, 1, {17, 1, 22, 4}},
        {"a box over four tiles: the first", {{10, 12, 20, 20}}, 0, 0, {10, 12, 16, 16}},
        {"a box over four tiles: the last", {{10, 12, 20, 20}}, 1, 1, {16, 16, 20, 20}},
        {"a box through a tile: all of it", {{0, 0, 100, 100}}, 2, 3, {48, 32, 64, 48}},
        {"cut at the picture's edges", {{530, 950, 600, 1000}}, 59, 33, {530, 950, 540, 960}},
        {"a tile nothing reached", {{17, 3, 18, 4}}, 0, 2, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        DirtyTiles tiles;
        tiles.Resize(540, 960);
        tiles.Clear();
        for (const PixelBox& m : c.marks) tiles.Mark(m);
        const PixelBox got = tiles.MarkedBox(c.band, c.tile);
        // Emptiness is compared first, and the edges only for a box that holds something, as those
        // of an empty one say nothing.
        EXPECT_EQ(got.empty(), c.box.empty()) << c.what;
        if (!c.box.empty()) {
            EXPECT_EQ(got.x0, c.box.x0) << c.what;
            EXPECT_EQ(got.y0, c.box.y0) << c.what;
            EXPECT_EQ(got.x1, c.box.x1) << c.what;
            EXPECT_EQ(got.y1, c.box.y1) << c.what;
        }
    }
    DirtyTiles tiles;
    tiles.Resize(540, 960);
    tiles.Clear();
    tiles.Mark({17, 3, 18, 4});
    // Clear must drop the tile's box along with its mark, or the next mark would grow the old one
    // to 17, 3, 21, 6.
    tiles.Clear();
    tiles.Mark({20, 5, 21, 6});
    const PixelBox fresh = tiles.MarkedBox(0, 1);
    EXPECT_EQ(fresh.x0, 20) << "a mark after a clear starts a new box";
    EXPECT_EQ(fresh.y0, 5);
    tiles.MarkAll();
    const PixelBox all = tiles.MarkedBox(1, 2);
    EXPECT_EQ(all.x0, 32);
    EXPECT_EQ(all.x1, 48);
}

TEST(DirtyTilesTest, BoxesComeBandByBandJoinedWhereTheyMeet) {
    using Boxes = std::vector<std::tuple<int, int, int, int>>;
    // Turns the boxes into tuples, which can be compared and printed as they are.
    const auto boxesOf = [](const DirtyTiles& tiles, int band) {
        Boxes out;
        tiles.ForEachBox(band, [&](PixelBox b) { out.push_back({b.x0, b.y0, b.x1, b.y1}); });
        return out;
    };
    DirtyTiles tiles;
    tiles.Resize(540, 960);
    tiles.Clear();
    // The three tiles hold 10 to 16, 16 to 32 and 32 to 40, all on rows 2 to 6, so the pieces join
    // again into the box that was marked.
    tiles.Mark({10, 2, 40, 6});    // tiles 0-2 of band 0, the same rows: one box
    tiles.Mark({100, 3, 101, 4});  // apart
    tiles.Mark({120, 1, 140, 6});  // tiles 7 and 8, another run
    EXPECT_EQ(boxesOf(tiles, 0), (Boxes{{10, 2, 40, 6}, {100, 3, 101, 4}, {120, 1, 140, 6}}));
    // Tile 1 now holds rows 0 to 6 and its neighbours still 2 to 6. Joining them would take in
    // pixels nobody marked, so the one box comes back as three.
    tiles.Mark({30, 0, 32, 1});  // tile 1 now reaches row 0: its box no longer has tile 0's rows
    EXPECT_EQ(boxesOf(tiles, 0), (Boxes{{10, 2, 16, 6}, {16, 0, 32, 6}, {32, 2, 40, 6}, {100, 3, 101, 4},
                                        {120, 1, 140, 6}}));
    EXPECT_TRUE(boxesOf(tiles, 1).empty());
    tiles.MarkAll();
    EXPECT_EQ(boxesOf(tiles, 59), (Boxes{{0, 944, 540, 960}}));
}

TEST(DirtyTilesTest, UnmarkingWhatABoxCovers) {
    DirtyTiles tiles;
    tiles.Resize(540, 960);
    tiles.Clear();
    tiles.Mark({20, 20, 24, 24});  // band 1, tile 1
    tiles.Mark({40, 20, 60, 24});  // band 1, tiles 2 and 3
    // What counts is the marks in a tile, not the tile itself: the box starts at 18, inside tile
    // 1, but holds its marks from 20 to 24. Tile 3 is marked from 48 to 60, past the box's end at
    // 50, and stays.
    tiles.UnmarkCovered({18, 18, 50, 30});
    EXPECT_FALSE(tiles.Marked(1, 1)) << "all its marks lie in the box";
    EXPECT_FALSE(tiles.Marked(1, 2));
    EXPECT_TRUE(tiles.Marked(1, 3)) << "marked past the box's edge";
    tiles.MarkAll();
    // After MarkAll a tile counts as marked in full, so only those wholly inside the box go: tiles
    // 0 and 1 of band 0.
    tiles.UnmarkCovered({0, 0, 32, 16});
    EXPECT_FALSE(tiles.all());
    EXPECT_FALSE(tiles.Marked(0, 0));
    EXPECT_FALSE(tiles.Marked(0, 1));
    EXPECT_TRUE(tiles.Marked(0, 2));
    EXPECT_TRUE(tiles.Marked(1, 0));
    tiles.UnmarkTile(1, 0);
    EXPECT_FALSE(tiles.Marked(1, 0));
    EXPECT_TRUE(tiles.Marked(1, 1));
}

}  // namespace
