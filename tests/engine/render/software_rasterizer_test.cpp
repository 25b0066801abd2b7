// Drawing on the processor: placement, turning, mirroring, clipping, blending and the agreement
// of its fast paths with the general one.
#include "engine/render/render_device.h"
#include "engine/render/software_rasterizer.h"
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

struct Canvas {
    explicit Canvas(int w, int h, uint32_t fill = kBlack) : pixels(static_cast<size_t>(w) * h, fill), width(w), height(h) {}
    PixelTarget target() { return {pixels.data(), width, height}; }
    PixelBox all() const { return {0, 0, width, height}; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    std::vector<uint32_t> pixels;
    int width, height;
};

// A 2 x 2 picture: red, green on the top row; blue, white below (as stored, top row first).
std::shared_ptr<Texture> Quad() {
    auto t = Texture::Create(2, 2);
    t->raw() = {kRed, kGreen, kBlue, kWhite};
    t->Apply();
    return t;
}

int Channel(uint32_t p, int i) { return static_cast<int>((p >> (8 * i)) & 0xFF); }
bool Close(uint32_t a, uint32_t b, int tolerance) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(Channel(a, i) - Channel(b, i)) > tolerance) return false;
    return true;
}

void Draw(Canvas& c, const Texture& t, Rect dest, float angle = 0, bool flipX = false, bool flipY = false,
          Color tint = Color::White(), BlendMode blend = BlendMode::Blend) {
    SoftwareRasterizer::Draw(c.target(), c.all(), t, {0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())},
                             SoftwareRasterizer::Turned(dest, angle, flipX, flipY), tint, blend);
}

TEST(SoftwareRasterizerTest, ScaledPictureKeepsItsCornersAndMixesBetween) {
    auto q = Quad();
    Canvas c(10, 10);
    Draw(c, *q, {1, 1, 8, 8});
    EXPECT_EQ(c.at(1, 1), kRed);
    EXPECT_EQ(c.at(8, 1), kGreen);
    EXPECT_EQ(c.at(1, 8), kBlue);
    EXPECT_EQ(c.at(8, 8), kWhite);
    EXPECT_EQ(c.at(0, 0), kBlack);  // outside
    EXPECT_EQ(c.at(9, 9), kBlack);
    // Half way across the top: red and green mixed.
    const uint32_t middle = c.at(4, 1);
    EXPECT_GT(Channel(middle, 0), 60);
    EXPECT_GT(Channel(middle, 1), 60);
}

TEST(SoftwareRasterizerTest, TurnsClockwiseOnTheScreenAndMirrors) {
    auto q = Quad();
    struct Case {
        float angle;
        bool flipX, flipY;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    for (const Case& k : {Case{0, false, false, kRed, kGreen, kBlue, kWhite}, Case{90, false, false, kBlue, kRed, kWhite, kGreen},
                          Case{180, false, false, kWhite, kBlue, kGreen, kRed}, Case{0, true, false, kGreen, kRed, kWhite, kBlue},
                          Case{0, false, true, kBlue, kWhite, kRed, kGreen}}) {
        Canvas c(4, 4);
        Draw(c, *q, {0, 0, 4, 4}, k.angle, k.flipX, k.flipY);
        EXPECT_TRUE(Close(c.at(0, 0), k.topLeft, 2)) << k.angle << " " << k.flipX << k.flipY;
        EXPECT_TRUE(Close(c.at(3, 0), k.topRight, 2)) << k.angle << " " << k.flipX << k.flipY;
        EXPECT_TRUE(Close(c.at(0, 3), k.bottomLeft, 2)) << k.angle << " " << k.flipX << k.flipY;
        EXPECT_TRUE(Close(c.at(3, 3), k.bottomRight, 2)) << k.angle << " " << k.flipX << k.flipY;
    }
}

TEST(SoftwareRasterizerTest, DrawsOnlyInsideTheClip) {
    auto t = Texture::Create(4, 4, {1, 0, 0, 1});
    for (float angle : {0.0f, 30.0f}) {
        Canvas c(10, 10);
        SoftwareRasterizer::Draw(c.target(), {2, 2, 5, 5}, *t, {0, 0, 4, 4},
                                 SoftwareRasterizer::Turned({0, 0, 10, 10}, angle, false, false), Color::White(),
                                 BlendMode::Blend);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool inside = x >= 2 && x < 5 && y >= 2 && y < 5;
                if (!inside) {
                    EXPECT_EQ(c.at(x, y), kBlack) << angle << ": " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(c.at(3, 3), kRed) << angle;
    }
}

TEST(SoftwareRasterizerTest, BlendModes) {
    // Half-transparent grey (128, 128, 128, 128) over (200, 100, 0).
    auto t = Texture::Create(1, 1);
    t->raw() = {0x80808080u};
    t->Apply();
    const uint32_t dst = 0xFF0064C8u;
    struct Case {
        BlendMode mode;
        int r, g, b;
    };
    for (const Case& k : {Case{BlendMode::Blend, 164, 114, 64}, Case{BlendMode::Opaque, 128, 128, 128},
                          Case{BlendMode::Add, 255, 164, 64}, Case{BlendMode::Multiply, 100, 50, 0}}) {
        Canvas c(1, 1, dst);
        Draw(c, *t, {0, 0, 1, 1}, 0, false, false, Color::White(), k.mode);
        const uint32_t p = c.at(0, 0);
        EXPECT_NEAR(Channel(p, 0), k.r, 1) << static_cast<int>(k.mode);
        EXPECT_NEAR(Channel(p, 1), k.g, 1) << static_cast<int>(k.mode);
        EXPECT_NEAR(Channel(p, 2), k.b, 1) << static_cast<int>(k.mode);
    }
}

TEST(SoftwareRasterizerTest, BlendingKeepsTheTargetsAlphaRight) {
    // Into a transparent target, a half-transparent draw leaves alpha one half; into an opaque
    // one, alpha stays full.
    auto t = Texture::Create(1, 1, {1, 1, 1, 0.5f});
    Canvas clear(1, 1, 0x00000000u), opaque(1, 1, kBlack);
    Draw(clear, *t, {0, 0, 1, 1});
    Draw(opaque, *t, {0, 0, 1, 1});
    EXPECT_NEAR(Channel(clear.at(0, 0), 3), 128, 1);
    EXPECT_EQ(Channel(opaque.at(0, 0), 3), 255);
}

TEST(SoftwareRasterizerTest, TintMultipliesEveryChannel) {
    auto t = Texture::Create(8, 1, {1, 1, 1, 1});  // wide enough for the four-at-a-time path
    Canvas c(8, 1, kBlack);
    Draw(c, *t, {0, 0, 8, 1}, 0, false, false, {1, 0.5f, 0, 0.5f});
    for (int x = 0; x < 8; ++x) {
        EXPECT_NEAR(Channel(c.at(x, 0), 0), 128, 1) << x;
        EXPECT_NEAR(Channel(c.at(x, 0), 1), 64, 1) << x;
        EXPECT_EQ(Channel(c.at(x, 0), 2), 0) << x;
    }
}

// The axis-aligned and unscaled fast paths against the general turned path at a tiny angle.
TEST(SoftwareRasterizerTest, FastPathsAgreeWithTheGeneralPath) {
    auto t = Texture::Create(16, 12);
    for (int i = 0; i < 16 * 12; ++i) t->raw()[i] = 0x80000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFF);
    t->Apply();
    for (Rect dest : {Rect{3, 2, 16, 12}, Rect{1.5f, 2.25f, 29, 17}, Rect{4, 4, 9, 7}}) {
        Canvas fast(40, 30), general(40, 30);
        Draw(fast, *t, dest, 0);
        Draw(general, *t, dest, 0.001f);
        int worst = 0, compared = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Only pixels well inside: the edges may round to different sides.
                if (x < dest.x + 1.5f || y < dest.y + 1.5f || x > dest.x + dest.width - 2.5f || y > dest.y + dest.height - 2.5f)
                    continue;
                for (int ch = 0; ch < 3; ++ch)
                    worst = std::max(worst, std::abs(Channel(fast.at(x, y), ch) - Channel(general.at(x, y), ch)));
                ++compared;
            }
        }
        EXPECT_GT(compared, 10);
        EXPECT_LE(worst, 4) << dest.x << "," << dest.y << " " << dest.width << "x" << dest.height;
    }
}

// Blending mixes four pixels at a time and the rest of a row one at a time: the same texel over
// the same pixel must come out alike either way, for every kind of alpha (0, 1, half, 254, 255
// and noise), under every tint (a colour that keeps alpha too), in every blend mode. Each row of
// the picture is one texel five times over one target colour: pixels 0 to 3 go four at a time,
// pixel 4 alone.
TEST(SoftwareRasterizerTest, FourPixelsAtATimeBlendAsOneAtATime) {
    constexpr int kRows = 600;
    auto t = Texture::Create(5, kRows);
    Canvas base(5, kRows);
    uint32_t state = 2463534242u;
    const auto noise = [&state] {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        return state;
    };
    const uint32_t alphas[] = {0, 1, 127, 128, 254, 255};
    for (int y = 0; y < kRows; ++y) {
        const uint32_t alpha = y < 300 ? alphas[y % 6] : noise() >> 24;
        const uint32_t texel = alpha << 24 | (noise() & 0xFFFFFFu);
        const uint32_t under = y % 5 == 0 ? noise() & 0x00FFFFFFu : noise();  // some clear target pixels too
        for (int x = 0; x < 5; ++x) t->raw()[static_cast<size_t>(y) * 5 + x] = texel, base.pixels[static_cast<size_t>(y) * 5 + x] = under;
    }
    t->Apply();
    for (const Color tint : {Color::White(), Color{0.8f, 0.5f, 1, 0.6f}, Color{1, 1, 1, 0.3f}, Color{0.3f, 0.9f, 0.6f, 1}}) {
        for (BlendMode blend : {BlendMode::Blend, BlendMode::Add, BlendMode::Multiply, BlendMode::Opaque}) {
            Canvas c = base;
            Draw(c, *t, {0, 0, 5, kRows}, 0, false, false, tint, blend);
            for (int y = 0; y < kRows; ++y) {
                for (int x = 0; x < 4; ++x) {
                    ASSERT_EQ(c.at(x, y), c.at(4, y)) << "row " << y << ", pixel " << x << ", texel " << std::hex
                                                     << t->raw()[static_cast<size_t>(y) * 5] << " over " << base.at(0, y)
                                                     << ", blend " << static_cast<int>(blend) << ", tint alpha " << tint.a;
                }
            }
        }
    }
}

TEST(SoftwareRasterizerTest, ChangesShowAfterApplyOnly) {
    auto t = Texture::Create(1, 1, {1, 0, 0, 1});
    t->SetPixel(0, 0, {0, 1, 0, 1});
    Canvas c(1, 1);
    Draw(c, *t, {0, 0, 1, 1});
    EXPECT_EQ(c.at(0, 0), kRed);
    t->Apply();
    Draw(c, *t, {0, 0, 1, 1});
    EXPECT_EQ(c.at(0, 0), kGreen);
}

}  // namespace

// A clear just before a draw changes nothing when the draw writes every pixel of the target
// with the source's own pixels: opaque blending (any texels), or over-blending of opaque texels
// at full tint alpha, placed so that every pixel centre of the target lies inside, unclipped.
TEST(SoftwareRasterizerTest, KnowsWhenADrawHidesTheWholeTarget) {
    auto t = Texture::Create(4, 4, {1, 0, 0, 1});
    const PixelTarget target{nullptr, 20, 10};
    struct Case {
        const char* what;
        Rect dest;
        float angle;
        Color tint;
        BlendMode blend;
        bool opaque;
        PixelBox clip;
        bool hides;
    };
    const PixelBox all{0, 0, 20, 10};
    const Case cases[] = {
        {"stretched over it", {0, 0, 20, 10}, 0, Color::White(), BlendMode::Blend, true, all, true},
        {"past every edge", {-7.3f, -2, 40, 15}, 0, Color::White(), BlendMode::Blend, true, all, true},
        {"top left at the first pixel's centre", {0.5f, 0.5f, 19.6f, 9.6f}, 0, Color::White(), BlendMode::Blend, true, all, true},
        {"right edge at the last column's centre", {0, 0, 19.5f, 10}, 0, Color::White(), BlendMode::Blend, true, all, false},
        {"edge past the first column's centre", {0.6f, 0, 19.4f, 10}, 0, Color::White(), BlendMode::Blend, true, all, false},
        {"a row short", {0, 0, 20, 9}, 0, Color::White(), BlendMode::Blend, true, all, false},
        {"mirrored", {0, 0, 20, 10}, 180, Color::White(), BlendMode::Opaque, false, all, false},
        {"turned a little", {-5, -5, 30, 20}, 10, Color::White(), BlendMode::Blend, true, all, false},
        {"texels not all opaque", {0, 0, 20, 10}, 0, Color::White(), BlendMode::Blend, false, all, false},
        {"copied opaque, texels not all opaque", {0, 0, 20, 10}, 0, Color::White(), BlendMode::Opaque, false, all, true},
        {"tinted, opaque", {0, 0, 20, 10}, 0, {0.3f, 0.6f, 0.9f, 1}, BlendMode::Blend, true, all, true},
        {"tinted half clear", {0, 0, 20, 10}, 0, {1, 1, 1, 0.5f}, BlendMode::Blend, true, all, false},
        {"added", {0, 0, 20, 10}, 0, Color::White(), BlendMode::Add, true, all, false},
        {"multiplied", {0, 0, 20, 10}, 0, Color::White(), BlendMode::Multiply, true, all, false},
        {"clipped", {0, 0, 20, 10}, 0, Color::White(), BlendMode::Blend, true, {0, 0, 20, 9}, false},
        {"clip larger than the target", {0, 0, 20, 10}, 0, Color::White(), BlendMode::Blend, true, {-5, -5, 30, 30}, true},
    };
    for (const Case& k : cases) {
        const bool hides = SoftwareRasterizer::HidesWholeTarget(target, k.clip, *t, {0, 0, 4, 4},
                                                                SoftwareRasterizer::Turned(k.dest, k.angle, false, false),
                                                                k.tint, k.blend, k.opaque);
        EXPECT_EQ(hides, k.hides) << k.what;
    }
}

TEST(SoftwareRasterizerTest, FindsWhetherARegionIsOpaque) {
    auto t = Texture::Create(6, 5, {0.2f, 0.4f, 0.6f, 1});
    EXPECT_TRUE(SoftwareRasterizer::OpaqueRegion(*t, {0, 0, 6, 5}));
    t->raw()[2 * 6 + 5] = 0xFE123456u;  // one texel, last of its row, a step short of opaque
    t->Apply();
    EXPECT_FALSE(SoftwareRasterizer::OpaqueRegion(*t, {0, 0, 6, 5}));
    EXPECT_TRUE(SoftwareRasterizer::OpaqueRegion(*t, {0, 0, 5, 5})) << "the texel lies outside the region";
}
