// The rasteriser draws the pictures it drew before its four-pixel paths, to within one step per
// channel: the same sprites (clear, opaque and half-clear texels), placed at their own size,
// scaled up and down, mirrored, turned, clipped at each edge, tinted, in every blend mode, onto
// a background that is not one colour, drawn by both and compared pixel by pixel.
#include "support/baseline_rasterizer.h"

#include "engine/render/render_device.h"
#include "engine/render/software_rasterizer.h"
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kW = 64, kH = 48;

// A small xorshift, so the pictures are the same in every run.
struct Noise {
    uint32_t state = 2463534242u;
    uint32_t operator()() {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        return state;
    }
};

// Bands of alpha 0, 255 and in between, and soft noise, in colours that differ texel by texel.
std::shared_ptr<Texture> Sprite(int w, int h) {
    auto t = Texture::Create(w, h);
    Noise noise;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t rgb = noise() & 0xFFFFFFu;
            uint32_t alpha = 0;
            switch (x % 4) {
                case 0: alpha = 0; break;
                case 1: alpha = 255; break;
                case 2: alpha = 128; break;
                default: alpha = noise() & 0xFF; break;
            }
            if (y == 0 || y == h - 1) alpha = 255;  // opaque rows at the edges, to show their filtering
            t->raw()[static_cast<size_t>(y) * w + x] = alpha << 24 | rgb;
        }
    }
    t->Apply();
    return t;
}

std::vector<uint32_t> Background() {
    std::vector<uint32_t> pixels(static_cast<size_t>(kW) * kH);
    Noise noise;
    noise.state = 88172645u;
    for (uint32_t& p : pixels) p = noise() | 0xFF000000u;
    for (int i = 0; i < kW * kH; i += 7) pixels[i] &= 0x00FFFFFFu;  // some clear target pixels too
    return pixels;
}

int WorstChannel(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int* where) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
            if (d > worst) worst = d, *where = static_cast<int>(i);
        }
    }
    return worst;
}

struct Placement {
    const char* name;
    Rect dest;
    float angle = 0;
    bool flipX = false, flipY = false;
};

TEST(RasterizerAgreementTest, DrawsThePicturesItDrewBefore) {
    const auto sprite = Sprite(21, 13);
    const Rect whole{0, 0, 21, 13};
    const Placement placements[] = {
        {"own size", {5, 7, 21, 13}},
        {"own size, half-pixel offset", {5.5f, 7.25f, 21, 13}},
        {"scaled up", {3.3f, 2.6f, 50.7f, 31.1f}},
        {"scaled down", {9, 11, 12.4f, 7.3f}},
        {"squashed across, stretched down", {8, 1, 9, 40}},
        {"mirrored across", {10, 10, 30, 20}, 0, true},
        {"mirrored down", {10, 10, 30, 20}, 0, false, true},
        {"turned", {12, 8, 30, 22}, 33},
        {"clipped left", {-9.5f, 10, 30, 20}},
        {"clipped right", {44.2f, 10, 30, 20}},
        {"clipped top", {10, -12.7f, 30, 20}},
        {"clipped bottom", {10, 36.4f, 30, 20}},
        {"larger than the target", {-20, -15, 110, 80}},
    };
    const Color tints[] = {Color::White(), {0.8f, 0.5f, 1, 0.6f}, {1, 1, 1, 0}, {0.3f, 0.9f, 0.6f, 1}};
    const BlendMode blends[] = {BlendMode::Blend, BlendMode::Add, BlendMode::Multiply, BlendMode::Opaque};
    const PixelBox clips[] = {{0, 0, kW, kH}, {7, 5, 41, 33}};
    const std::vector<uint32_t> background = Background();
    for (const Placement& p : placements) {
        const Parallelogram place = SoftwareRasterizer::Turned(p.dest, p.angle, p.flipX, p.flipY);
        for (const Color& tint : tints) {
            for (BlendMode blend : blends) {
                for (const PixelBox& clip : clips) {
                    std::vector<uint32_t> before = background, now = background;
                    baseline::SoftwareRasterizer::Draw({before.data(), kW, kH}, clip, *sprite, whole, place, tint, blend);
                    SoftwareRasterizer::Draw({now.data(), kW, kH}, clip, *sprite, whole, place, tint, blend);
                    int where = 0;
                    const int worst = WorstChannel(before, now, &where);
                    std::ostringstream what;
                    what << p.name << ", tint alpha " << tint.a << ", blend " << static_cast<int>(blend) << ", clip "
                         << clip.x0 << " at pixel " << where % kW << "," << where / kW << ": " << std::hex
                         << before[where] << " before, " << now[where] << " now";
                    EXPECT_LE(worst, 1) << what.str();
                    if (clip.x0 == 0 && (tint.a > 0 || blend == BlendMode::Opaque)) {
                        EXPECT_NE(now, background) << p.name << " drew nothing";
                    }
                }
            }
        }
    }
}

// Part of a texture (an atlas cell) reads only that cell's texels, at every edge of it.
TEST(RasterizerAgreementTest, AnAtlasCellReadsItsOwnTexelsOnly) {
    const auto atlas = Sprite(40, 30);
    const Rect cells[] = {{0, 0, 13, 9}, {27, 21, 13, 9}, {10, 8, 17, 11}};
    const std::vector<uint32_t> background = Background();
    for (const Rect& cell : cells) {
        for (const Rect& dest : {Rect{2.5f, 3, 40, 30}, Rect{20, 20, 7, 5}, Rect{1, 1, 13, 9}}) {
            const Parallelogram place = SoftwareRasterizer::Turned(dest, 0, false, false);
            std::vector<uint32_t> before = background, now = background;
            baseline::SoftwareRasterizer::Draw({before.data(), kW, kH}, {0, 0, kW, kH}, *atlas, cell, place,
                                               Color::White(), BlendMode::Blend);
            SoftwareRasterizer::Draw({now.data(), kW, kH}, {0, 0, kW, kH}, *atlas, cell, place, Color::White(),
                                     BlendMode::Blend);
            int where = 0;
            EXPECT_LE(WorstChannel(before, now, &where), 1)
                << "cell at " << cell.x << "," << cell.y << " drawn " << dest.width << " wide, pixel " << where % kW
                << "," << where / kW;
        }
    }
}


// A source whose rows are one colour each (a gradient sky) stretched across: each target row is
// filled rather than mixed texel by texel, and must come out as the mixing draws it and as the
// kept resampled pixels show it. The last row differs in its last texel only, and one row in its
// second: those are mixed as usual.
TEST(RasterizerAgreementTest, RowsOfOneColourAreFilledAsTheyAreMixed) {
    constexpr int kTexW = 4, kTexH = 12;
    auto sky = Texture::Create(kTexW, kTexH);
    Noise noise;
    for (int y = 0; y < kTexH; ++y) {
        const uint32_t alpha = y % 4 == 0 ? 255 : y % 4 == 1 ? 0 : y % 4 == 2 ? 128 : noise() & 0xFF;
        const uint32_t colour = alpha << 24 | (noise() & 0xFFFFFFu);
        for (int x = 0; x < kTexW; ++x) sky->raw()[static_cast<size_t>(y) * kTexW + x] = colour;
    }
    sky->raw()[static_cast<size_t>(kTexH) * kTexW - 1] ^= 0x00102030u;
    sky->raw()[5 * kTexW + 1] ^= 0x00302010u;
    sky->Apply();
    const Rect whole{0, 0, kTexW, kTexH};
    const Rect dests[] = {
        {-3.3f, 1.6f, 160, 40.5f},  // forty times across, wider than the target
        {5.5f, -2.25f, 41, 30},     // four from four: the rows' neighbours mixed
        {10, 8, 12.4f, 7.3f},       // scaled down
    };
    const Color tints[] = {Color::White(), {0.8f, 0.5f, 1, 0.6f}, {1, 1, 1, 0.5f}};
    const BlendMode blends[] = {BlendMode::Blend, BlendMode::Add, BlendMode::Multiply, BlendMode::Opaque};
    const PixelBox clips[] = {{0, 0, kW, kH}, {7, 5, 41, 33}};
    DrawShortcuts mixed;
    mixed.oneColourRows = false;
    const std::vector<uint32_t> background = Background();
    for (const Rect& dest : dests) {
        for (bool mirrored : {false, true}) {
            const Parallelogram place = SoftwareRasterizer::Turned(dest, 0, mirrored, mirrored);
            SoftwareRasterizer::Resampled kept;
            ASSERT_TRUE(SoftwareRasterizer::Resample({0, 0, kW, kH}, *sky, whole, place, kept));
            for (const Color& tint : tints) {
                for (BlendMode blend : blends) {
                    for (const PixelBox& clip : clips) {
                        std::vector<uint32_t> plain = background, now = background, resampled = background;
                        SoftwareRasterizer::Draw({plain.data(), kW, kH}, clip, *sky, whole, place, tint, blend, mixed);
                        SoftwareRasterizer::Draw({now.data(), kW, kH}, clip, *sky, whole, place, tint, blend);
                        SoftwareRasterizer::DrawResampled({resampled.data(), kW, kH}, clip, kept, tint, blend);
                        EXPECT_EQ(now, plain) << dest.width << " wide, mirrored " << mirrored << ", tint alpha "
                                              << tint.a << ", blend " << static_cast<int>(blend) << ", clip " << clip.x0;
                        EXPECT_EQ(resampled, plain) << dest.width << " wide, mirrored " << mirrored;
                        EXPECT_NE(now, background);
                    }
                }
            }
        }
    }
}

// Untinted, a scaled row read from opaque texels only is mixed straight into the target (opaque,
// or blended over: either way each pixel is its own value). Rows all opaque, rows with one
// texel of alpha 254 at an end or inside, rows with clear texels, and an atlas cell among clear
// neighbours; scaled up and down, mirrored, clipped, tinted or not, in every blend mode: the
// very same pixels as mixed into a row of their own first.
TEST(RasterizerAgreementTest, OpaqueRowsAreMixedStraightIntoTheTarget) {
    constexpr int kTexW = 19, kTexH = 14;
    auto picture = Texture::Create(kTexW, kTexH);
    Noise noise;
    for (int y = 0; y < kTexH; ++y) {
        for (int x = 0; x < kTexW; ++x) {
            uint32_t alpha = 255;
            if (y == 3 && x == kTexW - 1) alpha = 254;        // the last texel of a row
            if (y == 6 && x == 0) alpha = 254;                // the first
            if (y == 9 && x == 7) alpha = 254;                // one inside
            if (y == 11 && x % 5 == 2) alpha = 0;             // clear texels in a row
            picture->raw()[static_cast<size_t>(y) * kTexW + x] = alpha << 24 | (noise() & 0xFFFFFFu);
        }
    }
    picture->Apply();
    auto atlas = Texture::Create(40, 30);  // clear round the cell
    atlas->CopyPixels(*picture, 0, 0, kTexW, kTexH, 11, 7);
    atlas->Apply();
    struct Case {
        const char* name;
        const Texture* texture;
        Rect source, dest;
        bool flipX = false, flipY = false;
    };
    const Rect whole{0, 0, kTexW, kTexH}, cell{11, 7, kTexW, kTexH};
    const Case cases[] = {
        {"scaled up", picture.get(), whole, {3.3f, 2.6f, 50.7f, 41.1f}},
        {"scaled down", picture.get(), whole, {9.4f, 11.2f, 12.4f, 9.3f}},
        {"stretched across, squashed down", picture.get(), whole, {-4.2f, 8.5f, 71.3f, 10.2f}},
        {"mirrored across", picture.get(), whole, {10.4f, 6.2f, 30.3f, 22.5f}, true},
        {"mirrored down", picture.get(), whole, {10.4f, 6.2f, 30.3f, 22.5f}, false, true},
        {"clipped left and top", picture.get(), whole, {-9.5f, -7.3f, 30, 25}},
        {"clipped right and bottom", picture.get(), whole, {44.2f, 30.6f, 30, 25}},
        {"an atlas cell", atlas.get(), cell, {7.5f, 8.5f, 27.2f, 21.3f}},
    };
    const Color tints[] = {Color::White(), {0.8f, 0.5f, 1, 0.6f}, {0.3f, 0.9f, 0.6f, 1}};
    const BlendMode blends[] = {BlendMode::Blend, BlendMode::Add, BlendMode::Multiply, BlendMode::Opaque};
    const PixelBox clips[] = {{0, 0, kW, kH}, {7, 5, 41, 33}};
    DrawShortcuts twoSteps;
    twoSteps.opaqueRowsStraight = false;
    const std::vector<uint32_t> background = Background();
    for (const Case& c : cases) {
        const Parallelogram place = SoftwareRasterizer::Turned(c.dest, 0, c.flipX, c.flipY);
        for (const Color& tint : tints) {
            for (BlendMode blend : blends) {
                for (const PixelBox& clip : clips) {
                    std::vector<uint32_t> plain = background, now = background;
                    SoftwareRasterizer::Draw({plain.data(), kW, kH}, clip, *c.texture, c.source, place, tint, blend,
                                             twoSteps);
                    SoftwareRasterizer::Draw({now.data(), kW, kH}, clip, *c.texture, c.source, place, tint, blend);
                    EXPECT_EQ(now, plain) << c.name << ", tint alpha " << tint.a << ", blend "
                                          << static_cast<int>(blend) << ", clip " << clip.x0;
                    if (clip.x0 == 0) {
                        EXPECT_NE(now, background) << c.name << " drew nothing";
                    }
                }
            }
        }
    }
}

// Quarter turns come with the rounding of float cos and sin (a shear of a hundred-thousandth of
// a pixel); they are drawn at the exact turn, each row read along one source row. That moves
// the samples by far less than a step of the weights: the picture is the rounded turn's
// within one step per channel, and nearly every pixel is the very same.
TEST(RasterizerAgreementTest, QuarterTurnsAreDrawnAsTheRoundedTurnsDrawThem) {
    const auto sprite = Sprite(21, 13);
    const Rect whole{0, 0, 21, 13};
    struct Turn {
        Rect dest;
        float angle;
        bool flipX, flipY;
    };
    const Turn turns[] = {
        {{12.3f, 8.6f, 30, 22}, 90, false, false},         {{9, 11, 12.4f, 7.3f}, 180, false, false},
        {{6.4f, 9.7f, 35, 21}, 270, true, false},          {{-6.2f, 3.1f, 50.7f, 31.1f}, -90, false, true},
        {{20.2f, 14.1f, 21, 13}, 180, true, true},         {{4.7f, 2.2f, 61.3f, 40.6f}, 450, false, false},
        {{30.1f, 20.3f, 8.2f, 26.4f}, -180, false, false},
    };
    const Color tints[] = {Color::White(), {0.8f, 0.5f, 1, 0.6f}};
    const BlendMode blends[] = {BlendMode::Blend, BlendMode::Opaque};
    DrawShortcuts rounded;
    rounded.squareTurns = false;
    const std::vector<uint32_t> background = Background();
    size_t differing = 0, drawn = 0;
    for (const Turn& turn : turns) {
        const Parallelogram place = SoftwareRasterizer::Turned(turn.dest, turn.angle, turn.flipX, turn.flipY);
        ASSERT_TRUE(place.across.x != 0 && place.across.y != 0) << turn.angle << ": not rounded, nothing to square";
        for (const Color& tint : tints) {
            for (BlendMode blend : blends) {
                std::vector<uint32_t> before = background, now = background;
                SoftwareRasterizer::Draw({before.data(), kW, kH}, {0, 0, kW, kH}, *sprite, whole, place, tint, blend, rounded);
                SoftwareRasterizer::Draw({now.data(), kW, kH}, {0, 0, kW, kH}, *sprite, whole, place, tint, blend);
                int where = 0;
                EXPECT_LE(WorstChannel(before, now, &where), 1)
                    << turn.angle << " degrees at " << turn.dest.x << "," << turn.dest.y << ", pixel " << where % kW
                    << "," << where / kW << ": " << std::hex << before[where] << " rounded, " << now[where] << " square";
                for (size_t i = 0; i < now.size(); ++i) differing += now[i] != before[i], drawn += now[i] != background[i];
            }
        }
    }
    EXPECT_LT(differing * 100, drawn) << differing << " of " << drawn << " drawn pixels differ";
}

// A quarter turn reads a turned-over copy of its region, kept for the next frames: a texture
// given new pixels, or another cell of the same atlas, must not be drawn from the old copy.
TEST(RasterizerAgreementTest, AQuarterTurnDrawsTheTexelsOfNow) {
    // A render target: its pixels are written in place, only the serial tells them apart.
    auto atlas = Texture::CreateRenderTarget(30, 17);
    atlas->raw() = Sprite(30, 17)->raw();
    const Parallelogram place = SoftwareRasterizer::Turned({10.3f, 12.2f, 26, 15}, 90, false, false);
    DrawShortcuts rounded;
    rounded.squareTurns = false;
    const std::vector<uint32_t> background = Background();
    const auto agrees = [&](Rect cell, const char* what) {
        std::vector<uint32_t> before = background, now = background;
        SoftwareRasterizer::Draw({before.data(), kW, kH}, {0, 0, kW, kH}, *atlas, cell, place, Color::White(),
                                 BlendMode::Blend, rounded);
        SoftwareRasterizer::Draw({now.data(), kW, kH}, {0, 0, kW, kH}, *atlas, cell, place, Color::White(), BlendMode::Blend);
        int where = 0;
        EXPECT_LE(WorstChannel(before, now, &where), 1) << what << ", pixel " << where % kW << "," << where / kW;
    };
    agrees({0, 0, 15, 17}, "first");
    agrees({0, 0, 15, 17}, "again");
    agrees({15, 0, 15, 17}, "the other cell");
    for (uint32_t& texel : atlas->raw()) texel = ~texel;
    agrees({0, 0, 15, 17}, "new pixels");
}


// Blended or added, the clear texels at the ends of each source row are left out: a round
// picture with clear corners, rows all clear, alpha-0 texels that still carry colour, a lone
// texel at either edge of a row and clear holes inside. Drawn with and without the shortcut at
// every placement that reaches it (own size, half-pixel offsets, scaled up and down, mirrored,
// clipped, an atlas cell whose neighbours are opaque), tinted, in every blend mode, and as kept
// resampled pixels: the very same pixels.
std::shared_ptr<Texture> ClearEnded(int w, int h, uint32_t salt) {
    auto t = Texture::Create(w, h);
    Noise noise;
    noise.state ^= salt;
    const float cx = w / 2.0f, cy = h / 2.0f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f - cx) / cx, dy = (y + 0.5f - cy) / cy;
            const uint32_t rgb = noise() & 0xFFFFFFu;
            uint32_t alpha = dx * dx + dy * dy < 1 ? 0x40 + (noise() & 0xBF) : 0;
            if (y % 5 == 1 && x % 3 == 0) alpha = 0;             // holes inside
            if (y == 2) alpha = 0;                                // a row all clear
            if (y == 3) alpha = x == w - 1 ? 255 : 0;             // only its last texel
            if (y == 4) alpha = x == 0 ? 200 : 0;                 // only its first
            t->raw()[static_cast<size_t>(y) * w + x] = alpha << 24 | rgb;  // clear texels keep a colour
        }
    }
    t->Apply();
    return t;
}

TEST(RasterizerAgreementTest, ClearEndsOfRowsAreLeftOutWithTheSamePixels) {
    auto sprite = ClearEnded(23, 17, 0);
    auto atlas = Texture::Create(40, 30, Color::White());  // opaque round the cell
    atlas->CopyPixels(*sprite, 0, 0, 23, 17, 9, 6);
    atlas->Apply();
    struct Case {
        const char* name;
        const Texture* texture;
        Rect source, dest;
        bool flipX = false, flipY = false;
    };
    const Rect whole{0, 0, 23, 17}, cell{9, 6, 23, 17};
    const Case cases[] = {
        {"own size", sprite.get(), whole, {5, 7, 23, 17}},
        {"own size, half-pixel offset", sprite.get(), whole, {5.5f, 7.25f, 23, 17}},
        {"scaled down a little", sprite.get(), whole, {9.3f, 11.6f, 19.6f, 14.1f}},
        {"scaled down to less than half", sprite.get(), whole, {3.7f, 2.2f, 9.4f, 7.3f}},
        {"scaled up", sprite.get(), whole, {-2.3f, 1.6f, 61.7f, 43.1f}},
        {"mirrored across", sprite.get(), whole, {10.4f, 10.2f, 30.3f, 20.5f}, true},
        {"mirrored down", sprite.get(), whole, {10.4f, 10.2f, 30.3f, 20.5f}, false, true},
        {"mirrored at its own size", sprite.get(), whole, {4, 6, 23, 17}, true, true},
        {"clipped left", sprite.get(), whole, {-9.5f, 10, 30, 20}},
        {"clipped right", sprite.get(), whole, {44.2f, 10, 30, 20}},
        {"an atlas cell", atlas.get(), cell, {7.5f, 8.5f, 20.2f, 15.3f}},
        {"an atlas cell at its own size", atlas.get(), cell, {3, 2, 23, 17}},
        {"an atlas cell mirrored", atlas.get(), cell, {7.5f, 8.5f, 30.2f, 25.3f}, true},
    };
    const Color tints[] = {Color::White(), {0.8f, 0.5f, 1, 0.6f}};
    const BlendMode blends[] = {BlendMode::Blend, BlendMode::Add, BlendMode::Multiply, BlendMode::Opaque};
    const PixelBox clips[] = {{0, 0, kW, kH}, {7, 5, 41, 33}};
    DrawShortcuts everything;
    everything.skipClearEnds = false;
    const std::vector<uint32_t> background = Background();
    for (const Case& c : cases) {
        const Parallelogram place = SoftwareRasterizer::Turned(c.dest, 0, c.flipX, c.flipY);
        SoftwareRasterizer::Resampled kept;
        const bool resampled = SoftwareRasterizer::Resample({0, 0, kW, kH}, *c.texture, c.source, place, kept);
        for (const Color& tint : tints) {
            for (BlendMode blend : blends) {
                for (const PixelBox& clip : clips) {
                    std::vector<uint32_t> plain = background, now = background, fromKept = background;
                    SoftwareRasterizer::Draw({plain.data(), kW, kH}, clip, *c.texture, c.source, place, tint, blend,
                                             everything);
                    SoftwareRasterizer::Draw({now.data(), kW, kH}, clip, *c.texture, c.source, place, tint, blend);
                    const std::string what = std::string(c.name) + ", tint alpha " + std::to_string(tint.a) +
                                             ", blend " + std::to_string(static_cast<int>(blend)) + ", clip " +
                                             std::to_string(clip.x0);
                    EXPECT_EQ(now, plain) << what;
                    if (clip.x0 == 0) {
                        EXPECT_NE(plain, background) << what << " drew nothing";
                    }
                    if (!resampled) continue;
                    SoftwareRasterizer::DrawResampled({fromKept.data(), kW, kH}, clip, kept, tint, blend);
                    EXPECT_EQ(fromKept, plain) << what << ", from the kept resampled pixels";
                }
            }
        }
    }
}

// The clear ends are found once for a texture's pixels and kept: new pixels (a new serial)
// have ends of their own.
TEST(RasterizerAgreementTest, ClearEndsFollowATexturesNewPixels) {
    auto target = Texture::CreateRenderTarget(23, 17);  // written in place: only the serial tells
    target->raw() = ClearEnded(23, 17, 0)->raw();
    const Rect whole{0, 0, 23, 17};
    DrawShortcuts everything;
    everything.skipClearEnds = false;
    const std::vector<uint32_t> background = Background();
    const auto agrees = [&](Rect dest, const char* what) {
        const Parallelogram place = SoftwareRasterizer::Turned(dest, 0, false, false);
        std::vector<uint32_t> plain = background, now = background;
        SoftwareRasterizer::Draw({plain.data(), kW, kH}, {0, 0, kW, kH}, *target, whole, place, Color::White(),
                                 BlendMode::Blend, everything);
        SoftwareRasterizer::Draw({now.data(), kW, kH}, {0, 0, kW, kH}, *target, whole, place, Color::White(),
                                 BlendMode::Blend);
        EXPECT_EQ(now, plain) << what;
    };
    for (const Rect dest : {Rect{5, 7, 23, 17}, Rect{9.3f, 11.6f, 19.6f, 14.1f}}) {
        target->raw() = ClearEnded(23, 17, 0)->raw();
        agrees(dest, "first");
        agrees(dest, "again");
        target->raw() = ClearEnded(23, 17, 0x5EEDu)->raw();
        for (size_t i = 0; i < target->raw().size(); i += 23) target->raw()[i] |= 0xFF000000u;  // rows opaque at the left
        agrees(dest, "new pixels");
    }
}

}  // namespace
