// A scaled draw the processor device repeats frame after frame is blended from pixels it
// resampled once: the picture must be the one a single draw makes, whatever the clip, tint
// or blending of each frame, and a moved draw or a changed texture must not show what was kept.
#include "engine/render/render_device.h"
#include "engine/render/software_rasterizer.h"
#include "engine/render/software_render_device.h"
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace engine;

namespace {

constexpr int kW = 64, kH = 48;

std::shared_ptr<Texture> Picture(uint32_t salt) {
    auto t = Texture::Create(13, 9);
    for (size_t i = 0; i < t->raw().size(); ++i) {
        const uint32_t v = static_cast<uint32_t>(i + salt) * 2654435761u;
        t->raw()[i] = (i % 3 == 0 ? 0x80000000u : v & 0xFF000000u) | (v & 0xFFFFFFu);
    }
    t->Apply();
    return t;
}

struct Step {
    const char* what;
    Rect dest;
    Color tint = Color::White();
    BlendMode blend = BlendMode::Blend;
    std::optional<Rect> clip = std::nullopt;
};

TEST(RepeatedDrawTest, ARepeatedDrawShowsWhatOneDrawShows) {
    auto texture = Picture(0);
    const Rect source{0, 0, 13, 9};
    const Rect still{6.3f, 4.6f, 37.5f, 23.2f};
    const Step steps[] = {
        {"first", still},
        {"second, the same", still},
        {"kept, tinted", still, {0.5f, 1, 0.8f, 0.7f}},
        {"kept, clipped", still, Color::White(), BlendMode::Blend, Rect{10, 8, 20, 11}},
        {"kept, added", still, Color::White(), BlendMode::Add},
        {"moved half a pixel", {6.8f, 4.6f, 37.5f, 23.2f}},
        {"back where it was", still},
        {"back again", still, Color::White(), BlendMode::Opaque},
    };
    SoftwareRenderDevice device(kW, kH);
    for (const Step& step : steps) {
        device.SetTarget(nullptr);
        device.SetClip(nullptr);
        device.Clear({0.2f, 0.4f, 0.6f, 1});
        if (step.clip) device.SetClip(&*step.clip);
        device.Copy({texture.get(), source}, step.dest, 0, false, false, step.tint, step.blend);
        device.Present();
        std::vector<uint32_t> shown(kW * kH), expected(kW * kH, PackColor({0.2f, 0.4f, 0.6f, 1}));
        ASSERT_TRUE(device.ReadPixels(0, 0, kW, kH, shown.data()));
        PixelBox clip{0, 0, kW, kH};
        if (step.clip) clip = {static_cast<int>(step.clip->x), static_cast<int>(step.clip->y),
                               static_cast<int>(step.clip->x + step.clip->width),
                               static_cast<int>(step.clip->y + step.clip->height)};
        SoftwareRasterizer::Draw({expected.data(), kW, kH}, clip, *texture, source,
                                 SoftwareRasterizer::Turned(step.dest, 0, false, false), step.tint, step.blend);
        EXPECT_EQ(shown, expected) << step.what;
    }
}

// A render target's pixels change with no new version: the kept pixels must not be shown.
TEST(RepeatedDrawTest, ARenderTargetDrawnIntoAgainIsResampledAgain) {
    auto target = Texture::CreateRenderTarget(13, 9);
    const Rect dest{5.5f, 3.25f, 40, 27};
    SoftwareRenderDevice device(kW, kH);
    for (uint32_t frame = 0; frame < 4; ++frame) {
        for (size_t i = 0; i < target->raw().size(); ++i) target->raw()[i] = 0xFF000000u | (frame < 3 ? 0x00FF00u : 0xFFu);
        device.SetTarget(nullptr);
        device.Clear(Color::Black());
        device.Copy({target.get(), {0, 0, 13, 9}}, dest, 0, false, false, Color::White(), BlendMode::Blend);
        device.Present();
        uint32_t middle = 0;
        ASSERT_TRUE(device.ReadPixels(25, 16, 1, 1, &middle));
        EXPECT_EQ(middle, frame < 3 ? 0xFF00FF00u : 0xFF0000FFu) << "frame " << frame;
    }
}

TEST(RepeatedDrawTest, ChangedTexelsAreNoticed) {
    auto texture = Picture(0);
    const Rect source{2, 1, 10, 7};
    const Parallelogram place = SoftwareRasterizer::Turned({3.5f, 2.5f, 30, 21}, 0, false, false);
    SoftwareRasterizer::Resampled kept;
    ASSERT_TRUE(SoftwareRasterizer::Resample({0, 0, kW, kH}, *texture, source, place, kept));
    EXPECT_TRUE(SoftwareRasterizer::StillCurrent(kept, *texture, source));
    EXPECT_FALSE(SoftwareRasterizer::StillCurrent(kept, *Picture(1), source)) << "another texture of the same size";
    EXPECT_FALSE(SoftwareRasterizer::StillCurrent(kept, *texture, {2, 1, 9, 7})) << "another region";
    texture->raw()[5 * 13 + 11] ^= 0x00010000u;  // one texel at the region's last column
    texture->Apply();
    EXPECT_FALSE(SoftwareRasterizer::StillCurrent(kept, *texture, source));

    SoftwareRasterizer::Resampled none;
    EXPECT_FALSE(SoftwareRasterizer::Resample({0, 0, kW, kH}, *texture, source,
                                              SoftwareRasterizer::Turned({4, 4, 10, 7}, 0, false, false), none))
        << "drawn at its own size on whole pixels it is copied, not resampled";
    EXPECT_FALSE(SoftwareRasterizer::Resample({0, 0, kW, kH}, *texture, source,
                                              SoftwareRasterizer::Turned({4, 4, 20, 15}, 10, false, false), none))
        << "turned";
}

}  // namespace
