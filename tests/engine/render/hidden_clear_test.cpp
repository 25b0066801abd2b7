// The processor device puts a clear of the screen off until the screen is next drawn on or
// shown, and leaves it out when that draw hides the whole screen. Whatever else comes next must
// find the screen cleared: each case starts from a screen painted and shown green, clears it red
// and compares what the device then shows with the same drawing done plainly on a red screen.
#include "engine/render/render_device.h"
#include "engine/render/software_rasterizer.h"
#include "engine/render/software_render_device.h"
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace engine;

namespace {

// Checks that a clear to red is never lost, whatever is done to a 40 x 30 screen after it. The
// helpers make small textures, and each case pairs a drawing on the device with the same drawing
// done by SoftwareRasterizer on an array of red pixels. The loop shows green, clears to red, runs
// the drawing, presents, and compares all pixels. Green in the result would mean that the old
// picture came through. A second test reads the screen straight after the clear.
constexpr int kW = 40, kH = 30;
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1};

std::shared_ptr<Texture> Opaque() {
    auto t = Texture::Create(5, 3);
    // Each texel gets its own colour, so a shifted or mirrored copy would differ. The largest
    // product is 14 * 0x0A1B2C = 0x8D7C58, which stays below the top byte and leaves the alpha at
    // 0xFF.
    for (size_t i = 0; i < t->raw().size(); ++i) t->raw()[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x0A1B2C);
    t->Apply();
    return t;
}

std::shared_ptr<Texture> HalfClear() {
    auto t = Opaque();
    // Index 7 is the middle of the 5 x 3 texels (row 1, column 2). This one texel with alpha 0x80
    // is enough to let the red through when blended, so the clear may not be left out.
    t->raw()[7] = 0x80402010u;
    t->Apply();
    return t;
}

struct Case {
    const char* what;
    std::function<void(SoftwareRenderDevice&)> draw;
    std::function<void(std::vector<uint32_t>&)> expected;  // on a red screen
};

TEST(HiddenClearTest, TheScreenIsClearedUnlessTheNextDrawHidesAllOfIt) {
    const auto opaque = Opaque(), halfClear = HalfClear();
    // The cover runs from -1.5 to 42.5 across and from -2 to 31 up, past the 40 x 30 screen on
    // every side. The part spans 3 to 23 and 4 to 14, which leaves red all round it.
    const Rect source{0, 0, 5, 3}, cover{-1.5f, -2, 44, 33}, part{3, 4, 20, 10};
    const PixelBox all{0, 0, kW, kH};
    // Draws straight into the given pixels, with no device and so nothing put off. Angle 0 and no
    // flips match the arguments of the Copy calls below.
    const auto draw = [&](std::vector<uint32_t>& pixels, const Texture& t, Rect dest, PixelBox clip, BlendMode blend) {
        SoftwareRasterizer::Draw({pixels.data(), kW, kH}, clip, t, source, SoftwareRasterizer::Turned(dest, 0, false, false),
                                 Color::White(), blend);
    };
    const Case cases[] = {
        {"shown at once", [](SoftwareRenderDevice&) {}, [](std::vector<uint32_t>&) {}},
        {"an opaque cover", [&](SoftwareRenderDevice& d) { d.Copy({opaque.get(), source}, cover, 0, false, false, Color::White(), BlendMode::Blend); },
         [&](std::vector<uint32_t>& p) { draw(p, *opaque, cover, all, BlendMode::Blend); }},
        {"a cover with a half-clear texel",
         [&](SoftwareRenderDevice& d) { d.Copy({halfClear.get(), source}, cover, 0, false, false, Color::White(), BlendMode::Blend); },
         [&](std::vector<uint32_t>& p) { draw(p, *halfClear, cover, all, BlendMode::Blend); }},
        {"an opaque copy of it, half-clear texel and all",
         [&](SoftwareRenderDevice& d) { d.Copy({halfClear.get(), source}, cover, 0, false, false, Color::White(), BlendMode::Opaque); },
         [&](std::vector<uint32_t>& p) { draw(p, *halfClear, cover, all, BlendMode::Opaque); }},
        {"a part covered", [&](SoftwareRenderDevice& d) { d.Copy({opaque.get(), source}, part, 0, false, false, Color::White(), BlendMode::Blend); },
         [&](std::vector<uint32_t>& p) { draw(p, *opaque, part, all, BlendMode::Blend); }},
        {"a cover, clipped",
         [&](SoftwareRenderDevice& d) {
             // The cover alone would hide the whole screen, but the clip lets 20 of the 30 rows
             // through, so the other 10 must come out red.
             const Rect clip{0, 0, 40, 20};
             d.SetClip(&clip);
             d.Copy({opaque.get(), source}, cover, 0, false, false, Color::White(), BlendMode::Blend);
         },
         [&](std::vector<uint32_t>& p) { draw(p, *opaque, cover, {0, 0, 40, 20}, BlendMode::Blend); }},
        {"a fill first, then a cover",
         [&](SoftwareRenderDevice& d) {
             // Half-transparent blue needs the red beneath it, so here the clear is wanted before
             // the cover arrives.
             d.Fill({2, 2, 5, 5}, {0, 0, 1, 0.5f}, BlendMode::Blend);
             d.Copy({opaque.get(), source}, cover, 0, false, false, Color::White(), BlendMode::Blend);
         },
         [&](std::vector<uint32_t>& p) {
             SoftwareRasterizer::Fill({p.data(), kW, kH}, all, {2, 2, 5, 5}, {0, 0, 1, 0.5f}, BlendMode::Blend);
             draw(p, *opaque, cover, all, BlendMode::Blend);
         }},
        {"a texture drawn in between, then the screen shown",
         [&](SoftwareRenderDevice& d) {
             // The target has the size of the screen, but a cover drawn into it hides nothing of
             // the screen, which must still come out plain red. The screen is made the target
             // again before the texture is released at the end of the lambda.
             auto target = Texture::CreateRenderTarget(kW, kH);
             d.SetTarget(target.get());
             d.Copy({opaque.get(), source}, cover, 0, false, false, Color::White(), BlendMode::Blend);
             d.SetTarget(nullptr);
         },
         [](std::vector<uint32_t>&) {}},
    };
    for (const Case& k : cases) {
        // A new device for each case, so no clip or target is carried over from the one before.
        SoftwareRenderDevice device(kW, kH);
        device.Clear(kGreen);
        // Showing the green makes it the old picture that a forgotten red clear would leave
        // behind.
        device.Present();
        device.Clear(kRed);
        k.draw(device);
        device.Present();
        std::vector<uint32_t> shown(kW * kH), expected(kW * kH, PackColor(kRed));
        k.expected(expected);
        ASSERT_TRUE(device.ReadPixels(0, 0, kW, kH, shown.data()));
        EXPECT_EQ(shown, expected) << k.what;
    }
}

// Read back before anything is drawn or shown, the screen is already cleared.
TEST(HiddenClearTest, ReadingTheScreenFindsItCleared) {
    SoftwareRenderDevice device(kW, kH);
    device.Clear(kGreen);
    device.Present();
    // No Present follows, unlike in the cases above: the read itself has to find the clear done.
    device.Clear(kRed);
    std::vector<uint32_t> shown(kW * kH);
    ASSERT_TRUE(device.ReadPixels(0, 0, kW, kH, shown.data()));
    EXPECT_EQ(shown, std::vector<uint32_t>(kW * kH, PackColor(kRed)));
}

}  // namespace
