// Procedural backgrounds: the grid's places and its rows of the first template, the scatter's
// count, spread and faint alphas, the fault of a template without a renderer, and the repeated
// strip of a stretched sprite.
#include "game/visuals/background.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/render_module.h"
#include "game/game.h"
#include "game/visuals/repeat_sprite_boundary.h"
#include "support/temp_folder.h"
#include "support/trace_capture.h"

using game::Background;
using game::RepeatSpriteBoundary;

namespace {

// Compared as the whole list of error lines, so both a changed wording and a second report of the
// same fault fail the test.
constexpr const char* kNoRenderer = "There is no renderer available to fill background.";

// Writes its templates to a temporary folder and builds each background in a world of its own.
// Members are destroyed in reverse order, so the world goes before the folder its assets were
// loaded from.
class BackgroundTest : public ::testing::Test {
protected:
    BackgroundTest() {
        // Registration comes before any template is loaded, because the JSON names its components
        // by type name.
        engine::Prefab::RegisterLoader();
        engine::RegisterRenderTypes();
        game::RegisterAll();
        // A 2 x 1 unit tile (100 pixels a unit), a second shape, and a template with nothing drawn.
        assets.Write(
            "images/tile.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><rect width="200" height="100" fill="#fff"/></svg>)");
        // The tint gives the scatter test a red of 0.2 to look for after the alpha has been
        // changed.
        assets.Write("prefabs/Tile.json", R"({"name": "Tile", "components": [{"type": "SpriteRenderer",
            "fields": {"sprite": "images/tile.svg", "color": [0.2, 0.4, 0.6, 1]}}]})");
        // Cloud uses the same image as Tile, so the two have the same size and the tests tell them
        // apart by object name.
        assets.Write("prefabs/Cloud.json", R"({"name": "Cloud", "components": [{"type": "SpriteRenderer",
            "fields": {"sprite": "images/tile.svg"}}]})");
        assets.Write("prefabs/Empty.json", R"({"name": "Empty"})");
        // Each test writes the same relative paths into its own folder. Emptying the cache keeps
        // an asset of an earlier test from being served for them.
        engine::Assets::SetRoot(assets.path());
        engine::Assets::ClearCache();
    }

    // Builds a background and runs one frame. The fields are set after the component is added, so
    // the shapes are made during that frame and can be read as soon as this returns.
    Background* Make(std::vector<const char*> templates, bool scatter, float density = 0.3f,
                     engine::Vec3 at = {}) {
        engine::GameObject* go = world.CreateObject("Background");
        go->transform().SetPosition(at);
        auto* bg = go->AddComponent<Background>();
        for (const char* t : templates) bg->tilePrefab.emplace_back(std::string("prefabs/") + t + ".json");
        bg->random = scatter;
        bg->density = density;
        world.Frame(1.0f / 60);
        return bg;
    }
    // Returns the shapes in child order, which the tests take as the order of creation: they work
    // out a tile's place and its template from its index.
    static std::vector<engine::GameObject*> Shapes(Background* bg) {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : bg->transform().children()) out.push_back(t->gameObject());
        return out;
    }

    testing_support::TempFolder assets;
    testing_support::TraceCapture trace;
    engine::World world;
};

TEST_F(BackgroundTest, WithoutADrawableFirstTemplateNothingIsBuilt) {
    const struct {
        const char* what;
        // The second case has a drawable template in second place, which does not help: the first
        // one decides whether anything is built.
        std::vector<const char*> templates;
    } cases[] = {{"no templates", {}}, {"a first template without renderer", {"Empty", "Tile"}}};
    for (const auto& c : cases) {
        for (bool scatter : {false, true}) {
            trace.Clear();
            // Backgrounds of earlier rounds stay in the world, so the count is taken anew before
            // each one.
            const size_t before = world.objectCount();
            Background* bg = Make(c.templates, scatter);
            EXPECT_EQ(trace.Logs("error"), std::vector<std::string>{kNoRenderer}) << c.what;
            EXPECT_TRUE(Shapes(bg).empty()) << c.what;
            EXPECT_EQ(world.objectCount(), before + 1) << c.what << ": only the background itself";
        }
    }
}

// The background stands at (7, -3), yet the expected places are centred on the world's origin: its
// own position does not shift the tiles.
TEST_F(BackgroundTest, GridCoversFortyByFortyTilesOfTheFirstTemplatesSize) {
    Background* bg = Make({"Tile", "Cloud"}, false, 0.3f, {7, -3, 0});
    const auto tiles = Shapes(bg);
    ASSERT_EQ(tiles.size(), 1600u);
    std::set<float> rotations;
    int mixedRowsWithCloud = 0;
    for (int n = 0; n < 1600; ++n) {
        const engine::Vec3 p = tiles[static_cast<size_t>(n)]->transform().position();
        // Tiles run column by column, 40 rows in each. Index 820 gives c = 0 and r = 0, the tile
        // at (1, 0.5); index 0 gives c = r = -20, the tile at (-39, -19.5).
        const int c = n / 40 - 20, r = n % 40 - 20;
        // A tile is 2 units wide and 1 tall, so its centre lies 1 and 0.5 from its lower left
        // corner, and the grid's corners fall on whole tiles.
        EXPECT_FLOAT_EQ(p.x, 1 + 2.0f * c) << n;
        EXPECT_FLOAT_EQ(p.y, 0.5f + 1.0f * r) << n;
        rotations.insert(tiles[static_cast<size_t>(n)]->transform().rotation());
        const std::string& name = tiles[static_cast<size_t>(n)]->name();
        if (n % 2)
            EXPECT_EQ(name, "Tile") << "every odd tile is the first template: " << n;
        else
            mixedRowsWithCloud += name == "Cloud";
    }
    // The set compares exact floats, so it holds just when every tile has one of the four quarter
    // turns and each turn occurs at least once.
    EXPECT_EQ(rotations, (std::set<float>{0, 90, 180, 270}));
    // Of the 800 even tiles an even draw between two templates gives about 400 clouds. The limits
    // lie about seven standard deviations away, so chance alone hardly ever fails them.
    EXPECT_GT(mixedRowsWithCloud, 300) << "the even tiles mix the templates";
    EXPECT_LT(mixedRowsWithCloud, 500);
    // Nearest the origin on the positive side, and the outermost.
    EXPECT_EQ(tiles[20 * 40 + 20]->transform().position(), (engine::Vec3{1, 0.5f, 0}));
    EXPECT_EQ(tiles.front()->transform().position(), (engine::Vec3{-39, -19.5f, 0}));
    EXPECT_EQ(tiles.back()->transform().position(), (engine::Vec3{39, 19.5f, 0}));
}

TEST_F(BackgroundTest, ScatterMakesDensityTimesFourHundredShapesRoundedUp) {
    const struct {
        float density;
        int shapes;
    } cases[] = {{0.3f, 121}, {0.5f, 200}, {0, 0}, {-1, 0}, {0.0025f, 1}, {100, 1600}};
    for (const auto& c : cases) {
        EXPECT_EQ(Background::ScatterCount(c.density), c.shapes) << c.density;
        Background* bg = Make({"Tile"}, true, c.density);
        EXPECT_EQ(Shapes(bg).size(), static_cast<size_t>(c.shapes)) << c.density;
        // The frame after the destruction lets it take effect, so the shapes of one density do not
        // pile up under the next.
        engine::Destroy(bg->gameObject());
        world.Frame(1.0f / 60);
    }
    EXPECT_TRUE(trace.Logged("warning", "more than 1600 shapes"));
}

// A density of 2 makes 800 shapes, enough for the shares below to be steady. The background stands
// at (30, 30), but the shapes must still lie within 40 units of the origin on each axis.
TEST_F(BackgroundTest, ScatterSpreadsFaintShapesRoundTheOrigin) {
    Background* bg = Make({"Tile", "Cloud"}, true, 2.0f, {30, 30, 0});
    const auto shapes = Shapes(bg);
    ASSERT_EQ(shapes.size(), 800u);
    int atTop = 0, atBottom = 0, leftHalf = 0, lowerHalf = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const engine::Vec3 p = shapes[i]->transform().position();
        EXPECT_LE(std::abs(p.x), 40.0f);
        EXPECT_LE(std::abs(p.y), 40.0f);
        leftHalf += p.x < 0;
        lowerHalf += p.y < 0;
        // The same rule as in the grid: odd indexes take the first template, even ones may take
        // either.
        if (i % 2) {
            EXPECT_EQ(shapes[i]->name(), "Tile");
        }
        const engine::Color color = shapes[i]->GetComponent<engine::SpriteRenderer>()->color;
        EXPECT_GE(color.a, 0.13f);
        EXPECT_LE(color.a, 0.3f);
        // Exact equality is meant: shapes at a limit hold the limit itself. A uniform draw from 0
        // to 1 clamped to 0.13..0.3 would give these shares, 0.7 at the top and 0.13 at the
        // bottom.
        atTop += color.a == 0.3f;
        atBottom += color.a == 0.13f;
        if (shapes[i]->name() == "Tile") {
            EXPECT_EQ(color.r, 0.2f) << "the template's own colour";
        }
    }
    // About seven in ten at the top alpha, one in eight at the bottom one, both sides of both axes.
    EXPECT_NEAR(atTop / 800.0, 0.7, 0.06);
    EXPECT_NEAR(atBottom / 800.0, 0.13, 0.04);
    EXPECT_NEAR(leftHalf / 800.0, 0.5, 0.07);
    EXPECT_NEAR(lowerHalf / 800.0, 0.5, 0.07);
}

// ---- the repeated strip ---------------------------------------------------------------------

class RepeatStripTest : public BackgroundTest {
protected:
    // A strip of a sprite `spriteHeight` units tall (and one unit wide) at scale 1.
    engine::GameObject* Strip(float scaleY, engine::Vec3 at, float spriteHeight = 0.5f) {
        // The boundary component is added last, because it splits the sprite as it is added: the
        // renderer, its sprite and the scale must be in place by then. The tests read the copies
        // without running a frame.
        engine::GameObject* go = world.CreateObject("Trunk");
        go->transform().SetPosition(at);
        go->transform().SetLocalScale({1, scaleY, 1});
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite(engine::Sprite::Create(
            engine::Texture::Create(100, static_cast<int>(spriteHeight * 100), engine::Color::White())));
        // An order other than the default, so that the test can see it carried over to the copies.
        sr->sortingOrder = 4;
        go->AddComponent<RepeatSpriteBoundary>();
        return go;
    }
};

// The number of copies is the strip's height over the sprite's, rounded with halves to even and at
// least 1: 2.5 / 1 gives 2, 3.5 / 1 gives 4, and 0.4 / 1 rounds to 0 but still gives 1.
TEST_F(RepeatStripTest, AStretchedSpriteBecomesAColumnOfCopiesThatFillsIt) {
    const struct {
        float sprite;  // the sprite's own height, world units
        float height;  // of the stretched sprite
        int copies;
    } cases[] = {
        // One unit tall: one copy a unit, halves to even.
        {1, 2.5f, 2}, {1, 3.5f, 4}, {1, 0.4f, 1}, {1, 4.0f, 4},
        // Half a unit tall: twice as many copies fill the same strip.
        {0.5f, 2.5f, 5}, {0.5f, 3.5f, 7}, {0.5f, 0.4f, 1}, {0.5f, 4.0f, 8}, {0.5f, 0.5f, 1},
        // Two units tall: 5 units hold 2.5 copies, which rounds to 2.
        {2, 5.0f, 2}, {2, 7.0f, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sprite " << c.sprite << ", strip " << c.height);
        // The scale is what stretches the sprite to the wanted height: a sprite of 2 units at
        // scale 2.5 is 5 units tall.
        engine::GameObject* trunk = Strip(c.height / c.sprite, {2, 3, 0}, c.sprite);
        // The stretched original must stop drawing, or it would show together with its copies.
        EXPECT_FALSE(trunk->GetComponent<engine::SpriteRenderer>()->enabled());
        const auto& pieces = trunk->transform().children();
        ASSERT_EQ(pieces.size(), static_cast<size_t>(c.copies));
        std::set<float> ys;
        for (engine::Transform* piece : pieces) {
            auto* sr = piece->gameObject()->GetComponent<engine::SpriteRenderer>();
            ASSERT_TRUE(sr);
            const engine::Rect r = sr->bounds();
            // The copies are children of a stretched object, so this holds only if the parent's
            // scale is cancelled out for them.
            EXPECT_NEAR(r.height, c.sprite, 1e-5) << "each copy at the sprite's own size";
            EXPECT_NEAR(r.width, 1.0f, 1e-5);
            EXPECT_EQ(sr->sortingOrder, 4);
            EXPECT_NEAR(piece->position().x, 2, 1e-5);
            ys.insert(piece->position().y);
        }
        // From the strip's position downwards at steps of the sprite's own height.
        float expectedY = 3;
        // The set sorts the heights, so the order of the children does not matter. For a sprite of
        // 0.5 and a strip of 2.5 they are 3, 2.5, 2, 1.5 and 1 from the top.
        for (auto it = ys.rbegin(); it != ys.rend(); ++it, expectedY -= c.sprite)
            EXPECT_NEAR(*it, expectedY, 1e-4);
        engine::Destroy(trunk);
        world.Frame(1.0f / 60);
    }
}

TEST_F(RepeatStripTest, WithoutASpriteRendererOrScaledToNothingItLeavesTheObjectAlone) {
    engine::GameObject* bare = world.CreateObject("Bare");
    bare->AddComponent<RepeatSpriteBoundary>();
    EXPECT_EQ(bare->transform().childCount(), 0);
    // A scale of 0 leaves no height to fill, so here the minimum of one copy does not apply.
    engine::GameObject* flat = Strip(0, {});
    EXPECT_EQ(flat->transform().childCount(), 0);
    EXPECT_TRUE(trace.Logged("warning", "has no SpriteRenderer"));
    EXPECT_TRUE(trace.Logged("warning", "scaled to nothing"));
}

}  // namespace
