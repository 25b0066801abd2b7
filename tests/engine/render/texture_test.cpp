// Textures and sprites: reading PNG and SVG, pixel access, broken and missing files, rasters of
// vector art at the sizes they are drawn.
#include "render_fixture.h"
#include "support/trace_capture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

using namespace engine;
using render_testing::Near;

namespace {

using TextureTest = render_testing::RenderTest;

TEST_F(TextureTest, PngPixelsCountFromTheBottomLeft) {
    auto t = Assets::Load<Texture>("corners.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_TRUE(Near(t->GetPixel(0, 1), {0, 0, 1}));  // the file's top-left pixel
    EXPECT_TRUE(Near(t->GetPixel(3, 0), {0, 1, 0}));  // its bottom-right one
    EXPECT_TRUE(Near(t->GetPixel(1, 1), {1, 1, 1}));
    EXPECT_EQ(t->GetPixel(4, 0), Color::Clear());     // outside
    EXPECT_EQ(t->GetPixel(0, -1), Color::Clear());
}

TEST_F(TextureTest, SpriteFromAFileIsTheWholePictureAtAHundredPixelsAUnit) {
    auto sprite = Assets::Load<Sprite>("red_square.svg");
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->size().x, 1);
    EXPECT_FLOAT_EQ(sprite->size().y, 1);
    EXPECT_EQ(sprite->pivot(), (Vec2{0.5f, 0.5f}));
    // The sprite and a texture field of the same file share one picture.
    EXPECT_EQ(sprite->texture(), Assets::Load<Texture>("red_square.svg").get());
}

TEST_F(TextureTest, SetPixelsThenApplyChangesWhatIsDrawn) {
    auto texture = Texture::Create(2, 2, {1, 0, 0, 1});
    GameObject* o = world.CreateObject("Pic");
    o->transform().SetLocalScale({4, 4, 1});  // 8 x 8 units, a texel every 4
    o->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.5f}, 1));
    Frames();
    EXPECT_TRUE(Near(At({-3.5f, -3.5f, 0}), {1, 0, 0}));
    texture->SetPixel(0, 0, {0, 1, 0, 1});  // bottom-left
    Frames();
    EXPECT_TRUE(Near(At({-3.5f, -3.5f, 0}), {1, 0, 0})) << "drawn before Apply";
    texture->Apply();
    Frames();
    EXPECT_TRUE(Near(At({-3.5f, -3.5f, 0}), {0, 1, 0}));
    EXPECT_TRUE(Near(At({3.5f, 3.5f, 0}), {1, 0, 0}));
}

TEST_F(TextureTest, PixelListsRoundTripAndAWrongLengthChangesNothing) {
    auto t = Texture::Create(3, 2);
    std::vector<Color> colors;
    for (int i = 0; i < 6; ++i) colors.push_back({i / 5.0f, 0, 1, 1});
    t->SetPixels(colors);
    const std::vector<Color> back = t->GetPixels();
    ASSERT_EQ(back.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Near(back[i], colors[i], 0.003f)) << i;
    EXPECT_TRUE(Near(t->GetPixel(2, 1), colors[5]));  // rows from the bottom up
    testing_support::TraceCapture trace;
    t->SetPixels(std::vector<Color>(5, Color::Black()));
    EXPECT_TRUE(trace.Logged("warning", "5 colours for 6 pixels"));
    EXPECT_TRUE(Near(t->GetPixel(0, 0), colors[0]));
}

TEST_F(TextureTest, CopyPixelsClipsAtBothEdges) {
    auto source = Texture::Create(4, 4, {1, 0, 0, 1});
    auto dest = Texture::Create(3, 3, {0, 0, 1, 1});
    dest->CopyPixels(*source, 2, 2, 4, 4, 1, 1);  // only a 2 x 2 corner exists on both sides
    EXPECT_TRUE(Near(dest->GetPixel(1, 1), {1, 0, 0}));
    EXPECT_TRUE(Near(dest->GetPixel(2, 2), {1, 0, 0}));
    EXPECT_TRUE(Near(dest->GetPixel(0, 0), {0, 0, 1}));
    EXPECT_TRUE(Near(dest->GetPixel(0, 2), {0, 0, 1}));
}

struct BadFile {
    const char* path;
    const char* why;
};

class BadImage : public TextureTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadImage, OneErrorNamingTheFileAndAMagentaPlaceholder) {
    testing_support::TraceCapture trace;
    GameObject* o = world.CreateObject("Broken");
    o->transform().SetLocalScale({5, 5, 1});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite.SetPath(GetParam().path);
    // A second user of the same file is not reported again.
    world.CreateObject("Again")->AddComponent<SpriteRenderer>()->sprite.SetPath(GetParam().path);
    Frames();
    const auto errors = trace.Logs("error");
    ASSERT_EQ(errors.size(), 1u) << GetParam().why;
    EXPECT_NE(errors[0].find(GetParam().path), std::string::npos) << errors[0];
    ASSERT_TRUE(r->sprite);
    EXPECT_TRUE(r->sprite->texture()->isPlaceholder());
    EXPECT_TRUE(Near(At({0, 0, 0}), {1, 0, 1}));
}

INSTANTIATE_TEST_SUITE_P(Files, BadImage,
                         ::testing::Values(BadFile{"no_such_picture.png", "missing png"},
                                           BadFile{"no_such_art.svg", "missing svg"},
                                           BadFile{"broken.png", "not a picture"},
                                           BadFile{"broken.svg", "cut-off svg"}));

TEST_F(TextureTest, VectorArtIsRasterisedAtTheSizeItIsDrawn) {
    auto sprite = Assets::Load<Sprite>("ring.svg");  // 40 x 20 px, two squares
    ASSERT_TRUE(sprite);
    const Texture& art = *sprite->texture();
    EXPECT_TRUE(art.isVector());
    EXPECT_EQ(art.rasterCount(), 0u);
    // Drawn at its own size: the art itself.
    EXPECT_EQ(&art.RasterFor(40, 20), &art);
    // Twice and five times as big: two rasters, each at least as large as needed.
    const Texture& twice = art.RasterFor(80, 40);
    const Texture& five = art.RasterFor(200, 100);
    EXPECT_EQ(art.rasterCount(), 2u);
    EXPECT_GE(twice.width(), 80);
    EXPECT_LT(twice.width(), 100);
    EXPECT_GE(five.width(), 200);
    EXPECT_LT(five.width(), 240);
    EXPECT_EQ(twice.height() * 2, twice.width());
    // The same size again, or one a few percent off, reuses a raster.
    EXPECT_EQ(&art.RasterFor(80, 40), &twice);
    EXPECT_EQ(&art.RasterFor(78, 39), &twice);
    EXPECT_EQ(art.rasterCount(), 2u);
    // A raster is the art, not a blown-up copy: a sharp edge between the two squares.
    const int mid = five.width() / 2;
    EXPECT_TRUE(Near(five.GetPixel(mid - 2, five.height() / 2), {0, 1, 0}));
    EXPECT_TRUE(Near(five.GetPixel(mid + 1, five.height() / 2), {0, 0, 1}));
}

// Art that says its size in pixels is not drawn at that size until its own pixels are read;
// the size it reports is the one the rasteriser gives it, for every picture of the game.
TEST_F(TextureTest, TheGamesArtHasItsOwnSizeWithoutBeingDrawnAtIt) {
    const std::string art = std::string(SKYSUMS_SOURCE_DIR) + "/assets/images";
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(art)) {
        if (entry.path().extension() != ".svg") continue;
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        auto file = Texture::LoadFile(path);
        ASSERT_TRUE(file) << file.error();
        const std::shared_ptr<Texture> t = *file;
        EXPECT_FALSE(t->hasPixels());
        // Drawn at last at its own size, the rasteriser's picture has exactly the size told.
        testing_support::TraceCapture trace;
        EXPECT_EQ(t->raw().size(), static_cast<size_t>(t->width()) * t->height());
        EXPECT_TRUE(t->hasPixels());
        EXPECT_TRUE(trace.Logs("warning").empty()) << trace.Logs("warning").front();
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

struct SizedArt {
    const char* svgTag;
    bool drawnAtOnce;  // the size is not plainly in pixels: the rasteriser is asked
    int width, height;
};

class ArtSize : public TextureTest, public ::testing::WithParamInterface<SizedArt> {};

TEST_P(ArtSize, IsTakenFromTheArtOrFromTheRasteriser) {
    const std::string svg = std::string(GetParam().svgTag) +
                            "<rect x='0' y='0' width='100' height='100' fill='#ff0000'/></svg>";
    auto art = Texture::FromSvg(svg, "art.svg");
    ASSERT_TRUE(art) << art.error();
    const std::shared_ptr<Texture> t = *art;
    EXPECT_EQ(t->hasPixels(), GetParam().drawnAtOnce);
    EXPECT_EQ(t->width(), GetParam().width);
    EXPECT_EQ(t->height(), GetParam().height);
    // Either way the pixels are the art at that size.
    EXPECT_TRUE(Near(t->GetPixel(1, t->height() - 2), {1, 0, 0}));
    EXPECT_EQ(t->raw().size(), static_cast<size_t>(t->width()) * t->height());
}

INSTANTIATE_TEST_SUITE_P(
    Tags, ArtSize,
    ::testing::Values(SizedArt{"<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>", false, 40, 20},
                      SizedArt{"<svg xmlns=\"http://www.w3.org/2000/svg\" height = \"30px\" width=\"12.5\">", false, 13, 30},
                      SizedArt{"<svg xmlns='http://www.w3.org/2000/svg' stroke-width='3' width='8' height='9'>", false, 8, 9},
                      SizedArt{"<?xml version='1.0'?><svgx/><svg\nwidth='7'\theight='5' viewBox='0 0 70 50'>", false, 7, 5},
                      SizedArt{"<svg xmlns='http://www.w3.org/2000/svg' width='1in' height='1in'>", true, 96, 96},
                      SizedArt{"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 12'>", true, 24, 12}));

TEST_F(TextureTest, DrawingVectorArtAtOtherSizesNeverDrawsItAtItsOwn) {
    GameObject* o = world.CreateObject("Ring");
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite.SetPath("ring.svg");  // 40 x 20 px; 4 x 2 pixels at this camera
    o->transform().SetLocalScale({2, 2, 1});
    Frames();
    EXPECT_FALSE(r->sprite->texture()->hasPixels());
    o->transform().SetLocalScale({10, 10, 1});  // its own size
    Frames();
    EXPECT_TRUE(r->sprite->texture()->hasPixels());
    EXPECT_TRUE(Near(At({-1, 0, 0}), {0, 1, 0}));
}

TEST_F(TextureTest, DrawingAVectorSpriteBigMakesARasterOfThatSize) {
    GameObject* o = world.CreateObject("Ring");
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite.SetPath("ring.svg");  // 0.4 x 0.2 units: 4 x 2 pixels at this camera
    o->transform().SetLocalScale({20, 20, 1});  // 80 x 40 pixels
    Frames();
    const Texture& art = *r->sprite->texture();
    ASSERT_EQ(art.rasterCount(), 1u);
    EXPECT_GE(art.RasterFor(80, 40).width(), 80);
    EXPECT_TRUE(Near(At({-2, 0, 0}), {0, 1, 0}));
    EXPECT_TRUE(Near(At({2, 0, 0}), {0, 0, 1}));
}

// Art in four coloured quarters (red and blue along the top, green and white along the bottom)
// on a 40 x 20 picture, whose drawing coordinates are `unit` times its size in pixels apart.
std::string QuarteredArt(const std::string& rootTag, float unit = 1) {
    auto rect = [unit](int x, int y, const char* fill) {
        return "<rect x=\"" + std::to_string(x * unit) + "\" y=\"" + std::to_string(y * unit) + "\" width=\"" +
               std::to_string(20 * unit) + "\" height=\"" + std::to_string(10 * unit) + "\" fill=\"" + fill + "\"/>";
    };
    return rootTag + rect(0, 0, "#ff0000") + rect(20, 0, "#0000ff") + rect(0, 10, "#00ff00") +
           rect(20, 10, "#ffffff") + "</svg>";
}

// The four quarters fill the raster as they fill the art: none letterboxed, cut off or moved.
::testing::AssertionResult ShowsTheQuarters(const Texture& t) {
    const int w = t.width(), h = t.height();
    const struct {
        int x, y;
        Color color;
    } looks[] = {{w / 10, h * 3 / 4, {1, 0, 0}}, {w * 9 / 10, h * 3 / 4, {0, 0, 1}},
                 {w / 10, h / 4, {0, 1, 0}},     {w * 9 / 10, h / 4, {1, 1, 1}},
                 {w / 10, h - 1, {1, 0, 0}},     {w * 9 / 10, 0, {1, 1, 1}}};
    for (const auto& look : looks) {
        auto near = Near(t.GetPixel(look.x, look.y), look.color);
        if (!near) return near << " at (" << look.x << ", " << look.y << ") of " << w << " x " << h;
    }
    return ::testing::AssertionSuccess();
}

// Art drawn stretched is rasterised stretched, each side near the size it is drawn (a hill
// drawn wide and short is not rasterised as tall as it is wide), whatever the root tag says
// of the art's coordinates and proportions.
TEST(VectorArtTest, StretchedArtIsRasterisedAtTheDrawnSizeOfEachSide) {
    const char* svg = "xmlns=\"http://www.w3.org/2000/svg\"";
    const struct {
        std::string root;
        float unit;
    } roots[] = {
        {std::string("<svg ") + svg + " width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">", 1},
        {std::string("<svg ") + svg + " width=\"40\" height=\"20\">", 1},  // no viewBox
        {std::string("<svg ") + svg + " width=\"40px\" height=\"20px\" viewBox=\"0 0 4 2\">", 0.1f},
        {std::string("<svg ") + svg + " viewBox='0 0 40 20' preserveAspectRatio='xMidYMid meet' height='20' width='40'>", 1},
    };
    const struct {
        float width, height;
    } drawn[] = {{200, 40}, {40, 100}, {30, 60}};
    for (const auto& root : roots) {
        auto art = Texture::FromSvg(QuarteredArt(root.root, root.unit), "quarters.svg");
        ASSERT_TRUE(art) << art.error();
        ASSERT_EQ((*art)->width(), 40);
        for (const auto& d : drawn) {
            const Texture& raster = (*art)->RasterFor(d.width, d.height);
            SCOPED_TRACE(root.root + " drawn at " + std::to_string(d.width) + " x " + std::to_string(d.height));
            EXPECT_GE(raster.width(), d.width);
            EXPECT_LT(raster.width(), d.width * 1.2f + 1);
            EXPECT_GE(raster.height(), d.height);
            EXPECT_LT(raster.height(), d.height * 1.2f + 1);
            EXPECT_FLOAT_EQ(raster.rasterScale().x, raster.width() / 40.0f);
            EXPECT_FLOAT_EQ(raster.rasterScale().y, raster.height() / 20.0f);
            EXPECT_TRUE(ShowsTheQuarters(raster));
        }
    }
}

// A big raster is drawn in bands of rows at once, and the bands meet without a seam: a gradient
// from the top to the bottom of the art changes smoothly down every row, each row is one colour
// across, and a thin stripe is where the art puts it.
TEST(VectorArtTest, ABigRasterIsOnePictureWithoutSeams) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50\" height=\"100\" viewBox=\"0 0 50 100\">"
        "<defs><linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"100\">"
        "<stop offset=\"0\" stop-color=\"#ff0000\"/><stop offset=\"1\" stop-color=\"#0000ff\"/></linearGradient></defs>"
        "<rect width=\"50\" height=\"100\" fill=\"url(#g)\"/><rect y=\"70\" width=\"50\" height=\"1\" fill=\"#00ff00\"/>"
        "</svg>";
    auto art = Texture::FromSvg(svg, "gradient.svg");
    ASSERT_TRUE(art) << art.error();
    const Texture& raster = (*art)->RasterFor(600, 1000);  // 12 times across, 10 up: over 600,000 pixels
    const int w = raster.width(), h = raster.height();
    ASSERT_GE(h, 1000);
    auto at = [&](int x, int fromTop) { return raster.GetPixel(x, h - 1 - fromTop); };
    const int stripeTop = static_cast<int>(std::floor(h * 0.70)), stripeBottom = static_cast<int>(std::ceil(h * 0.71));
    EXPECT_TRUE(Near(at(w / 2, 0), {1, 0, 0}, 0.03f));
    EXPECT_TRUE(Near(at(w / 2, h - 1), {0, 0, 1}, 0.03f));
    EXPECT_GT(at(w / 2, (stripeTop + stripeBottom) / 2).g, 0.9f);
    auto rowsAreSmooth = [&]() -> ::testing::AssertionResult {
        for (int y = 0; y < h; ++y) {
            if (!(at(0, y) == at(w - 1, y))) return ::testing::AssertionFailure() << "row " << y << " is not one colour";
            if (y >= stripeTop && y <= stripeBottom) continue;
            if (at(w / 2, y).g > 0.1f) return ::testing::AssertionFailure() << "green outside the stripe at row " << y;
            if (y == 0 || y - 1 == stripeBottom) continue;
            const float fall = at(w / 2, y - 1).r - at(w / 2, y).r;
            if (fall < -0.5f / 255 || fall > 2.5f / 255)
                return ::testing::AssertionFailure() << "the gradient jumps by " << fall * 255 << " at row " << y;
        }
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(rowsAreSmooth());
}

// Art w x h pixels big, red to blue from the top to the bottom (or from left to right), with
// whatever more is given drawn over it.
std::string GradientArt(int w, int h, bool downwards, const std::string& more = "") {
    const std::string end = downwards ? "x2=\"0\" y2=\"" + std::to_string(h) : "x2=\"" + std::to_string(w) + "\" y2=\"0";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\"><defs><linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" " + end +
           "\"><stop offset=\"0\" stop-color=\"#ff0000\"/><stop offset=\"1\" stop-color=\"#0000ff\"/></linearGradient>"
           "</defs><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"url(#g)\"/>" +
           more + "</svg>";
}

// Along a side art is drawn stretched on and has no detail on (a sky that only changes from top
// to bottom), its raster is one texel thick; any detail the art has there, even finer than its
// own pixels, keeps the raster at the drawn size, and so does art drawn in proportion or too
// small for the look to pay.
TEST(VectorArtTest, ARasterIsOneTexelThickOnlyAlongAStretchedSideWithoutDetail) {
    const struct {
        const char* what;
        std::string svg;
        float width, height;
        bool thinAcross, thinUp;
        bool down = true;  // the gradient runs from the top to the bottom
    } cases[] = {
        {"a sky drawn wide", GradientArt(10, 100, true), 400, 100, true, false},
        {"a sky drawn wide and short", GradientArt(10, 100, true), 400, 50, true, false},
        {"a sky with a stripe one pixel wide", GradientArt(10, 100, true, "<rect x=\"4\" width=\"1\" height=\"100\"/>"),
         400, 100, false, false},
        {"a sky with a dot finer than a pixel",
         GradientArt(10, 100, true, "<rect x=\"6.3\" y=\"40\" width=\"0.3\" height=\"2\" fill=\"#00ff00\"/>"), 400,
         100, false, false},
        {"a sky drawn in proportion", GradientArt(10, 100, true), 40, 400, false, false},
        {"a sky drawn a little wider than in proportion", GradientArt(10, 100, true), 60, 400, false, false},
        // Not worth a look: the raster across is under twice the art's own width.
        {"a sky drawn small and squat", GradientArt(10, 100, true), 15, 25, false, false},
        {"a sideways gradient drawn tall", GradientArt(100, 10, false), 100, 400, false, true, false},
        {"a sideways gradient drawn wide", GradientArt(100, 10, false), 400, 10, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto art = Texture::FromSvg(c.svg, "gradient.svg");
        ASSERT_TRUE(art) << art.error();
        const Texture& raster = (*art)->RasterFor(c.width, c.height);
        const Texture& own = **art;
        EXPECT_EQ(raster.width() == 1, c.thinAcross) << raster.width() << " x " << raster.height();
        EXPECT_EQ(raster.height() == 1, c.thinUp) << raster.width() << " x " << raster.height();
        if (!c.thinAcross) {
            EXPECT_GE(raster.width(), c.width);
        }
        if (!c.thinUp) {
            EXPECT_GE(raster.height(), c.height);
        }
        EXPECT_FLOAT_EQ(raster.rasterScale().x, static_cast<float>(raster.width()) / own.width());
        EXPECT_FLOAT_EQ(raster.rasterScale().y, static_cast<float>(raster.height()) / own.height());
        // Red at the start of the gradient, blue at its end, whichever way it is thin.
        const bool down = c.down;
        const int lastX = raster.width() - 1, lastY = raster.height() - 1;
        EXPECT_TRUE(Near(raster.GetPixel(0, down ? lastY : 0), {1, 0, 0}, 0.05f));
        EXPECT_TRUE(Near(raster.GetPixel(down ? 0 : lastX, 0), {0, 0, 1}, 0.05f));
    }
}

// A sprite of a sky drawn twenty times wider than its art shows the gradient down the screen,
// each row one colour from edge to edge, and nothing past its sides.
TEST_F(TextureTest, AStretchedSkyIsDrawnFromItsThinRasterEdgeToEdge) {
    auto art = Texture::FromSvg(GradientArt(10, 100, true), "sky.svg");
    ASSERT_TRUE(art) << art.error();
    GameObject* o = world.CreateObject("Sky");
    o->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(*art));  // 0.1 x 1 units
    o->transform().SetLocalScale({60, 16, 1});                            // 6 x 16 units: 60 x 160 px
    Frames();
    ASSERT_EQ((*art)->RasterFor(60, 160).width(), 1);
    for (float y = -7.5f; y <= 7.5f; y += 0.5f) {
        const Color left = At({-2.95f, y, 0}), right = At({2.95f, y, 0});
        EXPECT_TRUE(Near(left, right, 0.004f)) << "at " << y;
        EXPECT_TRUE(Near(At({0, y, 0}), left, 0.004f)) << "at " << y;
        const float down = (7.5f - y) / 15;  // 0 at the top, 1 at the bottom
        EXPECT_TRUE(Near(left, {1 - down, 0, down}, 0.05f)) << "at " << y;
    }
    EXPECT_TRUE(Near(At({-3.3f, 0, 0}), kSky));
    EXPECT_TRUE(Near(At({3.3f, 0, 0}), kSky));
}

// A sprite of stretched art is drawn from its stretched raster with each side's own scale.
TEST_F(TextureTest, AStretchedVectorSpriteShowsItsArtWhereItIsDrawn) {
    auto art = Texture::FromSvg(
        QuarteredArt("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"),
        "quarters.svg");
    ASSERT_TRUE(art) << art.error();
    GameObject* o = world.CreateObject("Quarters");
    o->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(*art));  // 0.4 x 0.2 units
    o->transform().SetLocalScale({20, 40, 1});                            // 8 x 8 units: 80 x 80 px
    Frames();
    ASSERT_EQ((*art)->rasterCount(), 1u);
    EXPECT_TRUE(Near(At({-3, 3, 0}), {1, 0, 0}));
    EXPECT_TRUE(Near(At({3, 3, 0}), {0, 0, 1}));
    EXPECT_TRUE(Near(At({-3, -3, 0}), {0, 1, 0}));
    EXPECT_TRUE(Near(At({3, -3, 0}), {1, 1, 1}));
    EXPECT_TRUE(Near(At({0, 4.5f, 0}), kSky)) << "nothing drawn past the sprite's top";
}

// The rasters of all art share one budget: past it the one used longest ago goes, whichever
// art it belongs to, and never the one just asked for; art that goes takes its rasters along.
TEST_F(TextureTest, RastersOfAllArtShareOneBudgetLeastRecentlyUsedFirst) {
    struct Budget {
        explicit Budget(size_t bytes) {
            Texture::SetRasterBudget(0);  // what earlier tests left, out of the way
            Texture::SetRasterBudget(bytes);
        }
        ~Budget() { Texture::SetRasterBudget(Texture::kRasterBudgetBytes); }
    } budget(140'000);
    auto ring = Assets::Load<Texture>("ring.svg");      // 40 x 20
    auto red = Assets::Load<Texture>("red_square.svg");  // 100 x 100
    const Texture* small = &ring->RasterFor(80, 40);     // 80 x 40: 12,800 bytes
    (void)red->RasterFor(140, 140);                      // 141 x 141: 79,524 bytes
    EXPECT_EQ(Texture::rasterBytes(), 12'800u + 79'524u);
    EXPECT_EQ(&ring->RasterFor(80, 40), small) << "within the budget both stay";
    (void)red->RasterFor(140, 140);                      // now the ring's small raster is the oldest
    const Texture* big = &ring->RasterFor(160, 80);      // 51,200 bytes: over the budget
    EXPECT_EQ(ring->rasterCount(), 1u);
    EXPECT_EQ(red->rasterCount(), 1u);
    EXPECT_EQ(Texture::rasterBytes(), 79'524u + 51'200u);
    // Asked for again, the small one is made anew, and the square's raster is now the oldest.
    EXPECT_GE(ring->RasterFor(80, 40).width(), 80);
    EXPECT_EQ(red->rasterCount(), 0u);
    EXPECT_EQ(&ring->RasterFor(160, 80), big);
    EXPECT_LE(Texture::rasterBytes(), 140'000u);
    // A raster bigger than the whole budget is still made (and kept while it is the newest).
    EXPECT_GE(red->RasterFor(400, 400).width(), 400);
    EXPECT_EQ(red->rasterCount(), 1u);
    EXPECT_EQ(ring->rasterCount(), 0u);
    Assets::ClearCache();
    red.reset();
    EXPECT_EQ(Texture::rasterBytes(), 0u);
}

TEST_F(TextureTest, AHugeRequestIsCappedNotFailed) {
    auto art = Assets::Load<Texture>("red_square.svg");
    const Texture& big = art->RasterFor(1e9f, 1e9f);
    EXPECT_LE(big.width(), 2048);
    EXPECT_GE(big.width(), 1024);
    EXPECT_EQ(&art->RasterFor(0, 0), art.get());
    EXPECT_EQ(&art->RasterFor(-5, std::nanf("")), art.get());
}

// Art whose drawn size changes by a steady factor (a camera zooming in or out) has the raster of
// the step it is about to cross into made ahead on the helper thread: every step reached once the
// factor has shown itself (from the third draw on) is taken from there, and is the very raster made when asked at that size alone. Sizes that
// jump about, or two sprites of one art at different sizes, start nothing ahead.
TEST(VectorArtTest, ArtDrawnAtSteadilyChangingSizesHasTheNextStepsRasterMadeAhead) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"80\" viewBox=\"0 0 40 20\">"
        "<rect width=\"20\" height=\"20\" fill=\"#00ff00\"/><circle cx=\"28\" cy=\"9\" r=\"7\" fill=\"#0000ff\"/></svg>";
    // Rasters this small are quicker made when needed than guessed at.
    const std::string small =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\">"
        "<circle cx=\"10\" cy=\"10\" r=\"8\" fill=\"#ff0000\"/></svg>";
    // A strip so wide that its rasters stop growing across at twice its size, while they still
    // grow up.
    const std::string strip =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"10\" viewBox=\"0 0 1000 10\">"
        "<rect width=\"300\" height=\"10\" fill=\"#00ff00\"/><circle cx=\"600\" cy=\"5\" r=\"4\" fill=\"#0000ff\"/></svg>";
    const auto geometric = [](float from, float to, float by) {
        std::vector<float> scales;
        for (float s = from; by > 1 ? s < to : s > to; s *= by) scales.push_back(s);
        return scales;
    };
    std::vector<float> twoSprites;  // both growing, drawn in turn
    for (float s = 1.0f; s < 1.6f; s *= 1.005f) twoSprites.insert(twoSprites.end(), {s, s * 1.15f});
    struct Case {
        const char* name;
        const std::string& art;
        std::vector<float> scales;
        bool madeAhead;  // every step after the first taken from ahead, or nothing started ahead
    };
    const Case cases[] = {
        {"zooming in", svg, geometric(1.3f, 4.2f, 1.01f), true},
        {"zooming out", svg, geometric(4.2f, 1.3f, 1 / 1.01f), true},
        {"zooming in fast", svg, geometric(1.3f, 6.0f, 1.12f), true},
        {"a wide strip zooming in past its widest raster", strip, geometric(1.5f, 4.0f, 1.01f), true},
        {"jumping about", svg, {1.5f, 8.0f, 3.0f, 1.2f, 5.0f, 2.2f}, false},
        {"two sprites of one art", svg, twoSprites, false},
        {"a small sprite growing", small, geometric(1.3f, 3.0f, 1.01f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto art = Texture::FromSvg(c.art, "zoomed.svg");
        ASSERT_TRUE(art) << art.error();
        const uint64_t madeBefore = Texture::rastersMadeAhead(), startedBefore = Texture::rastersStartedAhead();
        const Texture* last = nullptr;
        int rasters = 0, fromThirdDraw = 0;
        for (size_t i = 0; i < c.scales.size(); ++i) {
            const float scale = c.scales[i];
            const float w = static_cast<float>((*art)->width()) * scale, h = static_cast<float>((*art)->height()) * scale;
            const Texture& raster = (*art)->RasterFor(w, h);
            if (&raster == last) continue;
            last = &raster;
            ++rasters;
            fromThirdDraw += i >= 2;
            auto direct = Texture::FromSvg(c.art, "direct.svg");  // asked at this size alone
            const Texture& expected = (*direct)->RasterFor(w, h);
            ASSERT_EQ(raster.width(), expected.width()) << "at " << scale;
            ASSERT_EQ(raster.height(), expected.height());
            EXPECT_TRUE(raster.raw() == expected.raw()) << "at " << scale;
            EXPECT_FLOAT_EQ(raster.rasterScale().x, expected.rasterScale().x);
        }
        const uint64_t made = Texture::rastersMadeAhead() - madeBefore;
        const uint64_t started = Texture::rastersStartedAhead() - startedBefore;
        if (c.madeAhead) {
            ASSERT_GE(fromThirdDraw, 4);
            EXPECT_EQ(made, static_cast<uint64_t>(fromThirdDraw));
            EXPECT_LE(started, made + 1) << "at most the step after the last one is started for nothing";
        } else {
            EXPECT_GE(rasters, 3);
            EXPECT_EQ(started, 0u);
        }
    }
}

}  // namespace
