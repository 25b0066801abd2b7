// A window drawn on the processor, frame after frame, as a level draws it: the kept still picture
// copied whole, things moving over it, a cover that shows nothing. The frame must be what drawing
// it afresh gives, and the window must show the frame, also where something was drawn last frame
// and is not any more.
#include "engine/render/render_device.h"
#include "engine/render/software_rasterizer.h"
#include "engine/render/software_render_device.h"
#include "engine/render/texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace engine;

namespace {

// Draws a list of frames through one software device on a hidden window and compares, after each
// Present, the frame and the window with a picture made apart from it. That picture is drawn by
// the rasterizer straight into plain memory, so what the device remembers between frames cannot
// reach it, except where a frame is meant to build on the last one. The tests after it look at the
// list of drawn areas: what counts as drawn, and that each take starts afresh.
constexpr int kW = 96, kH = 80;

// Makes a texture in which neighbouring pixels differ strongly, so that a copy off by one pixel,
// or an area left from an earlier frame, shows as a mismatch. Another salt gives another picture
// of the same size.
std::shared_ptr<Texture> Pattern(int w, int h, uint32_t salt, bool clearEdges) {
    auto t = Texture::Create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Unsigned, so the product wraps around instead of overflowing. The shift below leaves
            // 24 bits of it, which fit under the alpha byte.
            const uint32_t v = static_cast<uint32_t>(y * w + x + salt) * 2654435761u;
            // With clearEdges the outermost pixels get alpha 0 but keep a colour, so a sprite's
            // border fades out when it is stretched and blended.
            const bool edge = clearEdges && (x == 0 || y == 0 || x == w - 1 || y == h - 1);
            t->raw()[static_cast<size_t>(y) * w + x] = (edge ? 0u : 0xFF000000u) | (v >> 8);
        }
    }
    t->Apply();
    return t;
}

class WindowPresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body but not TearDown, which is why TearDown asks
        // whether there is a window.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        ASSERT_EQ(surface->format->BytesPerPixel, 4);
    }
    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The window's pixels in the frame's layout (0xAABBGGRR), alpha set.
    std::vector<uint32_t> Window() const {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        std::vector<uint32_t> out(kW * kH);
        // The surface has its own pixel format and row length; the copy has neither padding nor a
        // format of its own, so it can be compared as a plain vector.
        SDL_ConvertPixels(kW, kH, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, out.data(), kW * 4);
        for (uint32_t& p : out) p |= 0xFF000000u;
        return out;
    }

    SDL_Window* window_ = nullptr;
};

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect dest;
    BlendMode blend = BlendMode::Blend;
};

// One step of the sequence. In each step the kept picture is copied first, whole, clipped or in
// parts, then come the sprites in their order, then the cover.
struct Frame {
    const char* what;
    std::vector<Sprite> sprites;
    std::function<void()> before = nullptr;  // between the frames
    bool cover = true;                       // a clear cover over the whole screen, last
    // Limits the copy of the kept picture only; the sprites are drawn without a clip.
    std::optional<Rect> keptClip = std::nullopt;
    std::vector<Rect> keptParts = {};  // copied instead of the whole kept picture
};

// Each round draws the same things twice, through the device and into expected, and compares after
// Present. A mismatch does not stop the loop, so later frames are still checked and named by what.
TEST_F(WindowPresentTest, TheWindowShowsEachFrameAsDrawnAfresh) {
    auto kept = Texture::CreateRenderTarget(kW, kH);
    // Destroyed before the kept texture, and both are gone before TearDown destroys the window.
    SoftwareRenderDevice device(kW, kH, window_);
    // Draws a new pattern over the whole kept picture and goes back to the frame. The pattern is a
    // temporary that lives only until the end of the Copy statement.
    const auto keep = [&](uint32_t salt) {
        device.SetTarget(kept.get());
        device.Copy({Pattern(kW, kH, salt, false).get(), {0, 0, kW, kH}}, {0, 0, kW, kH}, 0, false, false, Color::White(),
                    BlendMode::Opaque);
        device.SetTarget(nullptr);
    };
    keep(0);
    auto ball = Pattern(12, 10, 7, true), bird = Pattern(9, 9, 3, true);
    // The order matters: all frames go through the same device, and most entries are about the
    // step from the one before. "gone, both", for example, checks that the places of the last ball
    // and bird are put back.
    const Frame frames[] = {
        {"first", {{ball, {10.5f, 8.25f, 20, 17}}}},
        {"the same", {{ball, {10.5f, 8.25f, 20, 17}}}},
        {"moved", {{ball, {40.25f, 30.5f, 20, 17}}}},
        {"moved across a tile's edge, and a second one", {{ball, {14, 40, 20, 17}}, {bird, {70, 2, 9, 9}}}},
        {"gone, both", {}},
        {"still nothing", {}},
        {"added over it", {{ball, {50, 50, 30, 25}, BlendMode::Add}}},
        {"the kept picture drawn again", {{bird, {3.5f, 60, 18, 18}}}, [&] { keep(1); }},
        {"a sprite's pixels changed in place", {{bird, {3.5f, 60, 18, 18}}},
         [&] { bird->raw()[40] = 0xFF00FF00u, bird->Apply(); }},
        {"no cover", {{bird, {3.5f, 60, 18, 18}}}, nullptr, false},
        {"the kept picture clipped", {{ball, {60, 5, 20, 17}}}, nullptr, true, Rect{8, 8, 60, 50}},
        {"whole again", {{ball, {60, 5, 20, 17}}}},
        {"the window lost its picture", {{ball, {61, 5, 20, 17}}}, [&] { device.ShowAllAgain(); }},
        {"only what was drawn over is copied back", {{ball, {20, 30, 20, 17}}}, nullptr, true, std::nullopt,
         {{58, 3, 25, 21}}},
        {"in parts that overlap", {{ball, {22, 31, 20, 17}}}, nullptr, true, std::nullopt,
         {{17, 28, 26, 22}, {20, 30, 25, 21}}},
        {"in parts, after the kept picture was drawn again", {{ball, {5, 5, 20, 17}}}, [&] { keep(2); }, true,
         std::nullopt, {{0, 0, kW, 40}, {0, 40, kW, 40}}},
        {"whole, after parts", {}},
        {"a small one inside a tile", {{bird, {36, 36, 4, 4}}}},
        {"moved inside the same tile", {{bird, {42, 41, 4, 4}}}},
        {"put back in a part that holds only some of it", {}, nullptr, true, std::nullopt, {{40, 32, 4, 16}}},
        {"whole again: the rest of it", {}},
        {"drawn in two tiles, one put back in a part", {{bird, {28, 60, 6, 6}}}},
        {"the part", {}, nullptr, true, std::nullopt, {{16, 48, 16, 16}}},
        {"whole", {}},
    };
    for (const Frame& f : frames) {
        if (f.before) f.before();
        device.SetTarget(nullptr);
        device.SetClip(nullptr);
        // Zeros will do when the kept picture is copied whole and unclipped, as the opaque copy
        // then overwrites every pixel.
        std::vector<uint32_t> expected(kW * kH, 0);
        PixelBox keptBox{0, 0, kW, kH};
        if (f.keptClip) {
            device.SetClip(&*f.keptClip);
            // The box holds edges, not a size: the clip {8, 8, 60, 50} becomes 8, 8, 68, 58.
            keptBox = {static_cast<int>(f.keptClip->x), static_cast<int>(f.keptClip->y),
                       static_cast<int>(f.keptClip->x + f.keptClip->width),
                       static_cast<int>(f.keptClip->y + f.keptClip->height)};
            // Outside the clip the frame keeps what it had: drawn afresh from the last frame.
            ASSERT_TRUE(device.ReadPixels(0, 0, kW, kH, expected.data()));
        }
        std::vector<Rect> parts = f.keptParts;
        // Parts need not cover the screen, so the rest must stay as the last frame left it. The
        // bird at {42, 41, 4, 4} covers columns 42 to 45; the part {40, 32, 4, 16} puts back
        // columns 40 to 43, so 44 and 45 must still show the bird until the next whole copy.
        if (parts.empty()) parts.push_back({0, 0, kW, kH});
        else ASSERT_TRUE(device.ReadPixels(0, 0, kW, kH, expected.data()));
        for (const Rect& part : parts) {
            const TextureRegion region{kept.get(), part};
            device.Copy(region, part, 0, false, false, Color::White(), BlendMode::Opaque);
            // The same part, tint and blend as the device's copy, limited by keptBox in place of
            // the device's clip.
            SoftwareRasterizer::Draw({expected.data(), kW, kH}, keptBox, *kept, part,
                                     SoftwareRasterizer::Turned(part, 0, false, false), Color::White(),
                                     BlendMode::Opaque);
        }
        // Must come before the sprites, since expected draws them over the full screen.
        device.SetClip(nullptr);
        for (const Sprite& s : f.sprites) {
            const Rect source{0, 0, static_cast<float>(s.texture->width()), static_cast<float>(s.texture->height())};
            device.Copy({s.texture.get(), source}, s.dest, 0, false, false, Color::White(), s.blend);
            SoftwareRasterizer::Draw({expected.data(), kW, kH}, {0, 0, kW, kH}, *s.texture, source,
                                     SoftwareRasterizer::Turned(s.dest, 0, false, false), Color::White(), s.blend);
        }
        // Not repeated in expected, so a cover that changed even one pixel would fail the
        // comparison.
        if (f.cover) device.Fill({0, 0, kW, kH}, Color::Clear(), BlendMode::Blend);
        device.Present();
        std::vector<uint32_t> frame(kW * kH);
        // Read after Present, so this also shows that presenting leaves the frame as it was drawn.
        ASSERT_TRUE(device.ReadPixels(0, 0, kW, kH, frame.data()));
        EXPECT_EQ(frame, expected) << f.what << ": the frame";
        // Window() sets full alpha in its copy, so the frame needs the same before the two can be
        // equal. The comparison above still sees the frame's own alpha.
        std::vector<uint32_t> opaque = frame;
        for (uint32_t& p : opaque) p |= 0xFF000000u;
        EXPECT_EQ(Window(), opaque) << f.what << ": the window";
    }
}

// A cover that shows nothing changes nothing: it must not count as drawn, or every frame would
// look at (and copy back) the whole screen.
TEST_F(WindowPresentTest, AClearCoverIsNotCountedAsDrawn) {
    SoftwareRenderDevice device(kW, kH, window_);
    device.Clear(Color::White());
    device.Present();
    bool everything = true;
    // Takes away what Clear left in the list, so that the next take holds only the three draws
    // below.
    device.TakeDrawnAreas(&everything);
    device.Fill({0, 0, kW, kH}, Color::Clear(), BlendMode::Blend);
    // White, but with alpha 0: the alpha decides whether a draw shows, not the colour, also when
    // adding.
    device.Fill({0, 0, kW, kH}, {1, 1, 1, 0}, BlendMode::Add);
    device.Copy({Pattern(4, 4, 0, false).get(), {0, 0, 4, 4}}, {0, 0, kW, kH}, 0, false, false, {1, 1, 1, 0},
                BlendMode::Blend);
    EXPECT_TRUE(device.TakeDrawnAreas(&everything).empty());
    EXPECT_FALSE(everything);
    device.Fill({0, 0, kW, kH}, {0, 0, 0, 0.5f}, BlendMode::Blend);
    const auto areas = device.TakeDrawnAreas(&everything);
    EXPECT_EQ(areas.size(), 1u) << "a cover that shows is drawn";
    // The areas were already taken above, yet Present must still find them: taking the list must
    // not take from what the window has to be shown.
    device.Present();
    EXPECT_FALSE(device.lastShownAreas().empty());
}

}  // namespace

// The render system takes the drawn areas into one list it keeps from frame to frame: each take
// must hold only what was drawn since the one before, never an earlier frame's areas again.
TEST_F(WindowPresentTest, TakingIntoAKeptListGivesOnlyTheDrawsSinceTheLastTake) {
    SoftwareRenderDevice device(kW, kH, window_);
    device.Clear(Color::White());
    device.Present();
    bool everything = true;
    std::vector<Rect> kept;
    device.TakeDrawnAreas(&everything, kept);
    // Two boxes with a gap between them, which must come back as two entries.
    device.Fill({0, 0, 10, 10}, Color::Black(), BlendMode::Opaque);
    device.Fill({20, 20, 10, 10}, Color::Black(), BlendMode::Opaque);
    device.TakeDrawnAreas(&everything, kept);
    EXPECT_FALSE(everything);
    EXPECT_EQ(kept.size(), 2u);
    // The same box each time, into a list that already holds two entries. A take that appended
    // would give 3, then 4, then 5.
    for (int frame = 0; frame < 3; ++frame) {
        device.Fill({40, 40, 5, 5}, Color::Black(), BlendMode::Opaque);
        device.TakeDrawnAreas(&everything, kept);
        ASSERT_EQ(kept.size(), 1u) << "frame " << frame;
        EXPECT_EQ(kept[0].x, 40) << "frame " << frame;
    }
    // With nothing to hand over, the take must still empty the list, or the last box would be seen
    // as drawn again.
    device.TakeDrawnAreas(&everything, kept);
    EXPECT_TRUE(kept.empty()) << "nothing drawn since";
}
