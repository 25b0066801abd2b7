// Marked tiles of a picture: what a box marks, what another picture's marks give within a box,
// and the runs of columns they come back as, at the picture's edges too.
#include "engine/render/dirty_tiles.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace engine;

namespace {

using Runs = std::vector<std::pair<int, int>>;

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
    shown.MarkWithin(drawn, {0, 0, 200, 64});
    EXPECT_EQ(RunsOf(shown, 1), (Runs{{16, 32}})) << "only what lies in the box";
    EXPECT_TRUE(RunsOf(shown, 6).empty());
    drawn.MarkAll();
    shown.Clear();
    shown.MarkWithin(drawn, {0, 0, 40, 20});
    EXPECT_EQ(RunsOf(shown, 0), (Runs{{0, 48}})) << "all of the other: the whole box";
    EXPECT_EQ(RunsOf(shown, 1), (Runs{{0, 48}}));
    EXPECT_TRUE(RunsOf(shown, 2).empty());
}

TEST(DirtyTilesTest, UnmarkingAndSingleTiles) {
    DirtyTiles tiles;
    tiles.Resize(540, 960);
    tiles.Unmark({20, 20, 40, 21});  // from all marked
    EXPECT_FALSE(tiles.all());
    EXPECT_EQ(RunsOf(tiles, 1), (Runs{{0, 16}, {48, 540}})) << "the tiles it reaches, and only those";
    EXPECT_EQ(RunsOf(tiles, 0), (Runs{{0, 540}}));
    tiles.Clear();
    tiles.MarkTile(59, 33);
    EXPECT_EQ(RunsOf(tiles, 59), (Runs{{528, 540}}));
    EXPECT_TRUE(tiles.Marked(59, 33));
    EXPECT_FALSE(tiles.Marked(59, 32));
    const PixelBox last = tiles.TileBox(59, 33);
    EXPECT_EQ(last.x0, 528);
    EXPECT_EQ(last.x1, 540) << "cut at the picture's edge";
    EXPECT_EQ(last.y0, 944);
    EXPECT_EQ(last.y1, 960);
    EXPECT_EQ(tiles.tilesAcross(), 34);
}

}  // namespace
