// A scaled draw the processor device repeats frame after frame is blended from pixels it
// resampled once: the picture must be the one a single draw makes, whatever the clip, tint
// or blending of each frame, and a moved draw or a changed texture must not show what was kept.
#include "engine/render/render_device.h"
#include "engine/render/software_rasterizer.h"
#include "engine/render/software_render_device.h"
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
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

// A still draw is kept however many moving ones (a rain of particles) come before it in a frame.
TEST(RepeatedDrawTest, AStillDrawAfterManyMovingOnesIsKept) {
    auto texture = Picture(0);
    SoftwareRenderDevice device(kW, kH);
    for (int frame = 0; frame < 3; ++frame) {
        device.SetTarget(nullptr);
        device.Clear(Color::Black());
        for (int i = 0; i < 600; ++i) {
            const float x = static_cast<float>(i % 40) + 0.01f * static_cast<float>(frame), y = static_cast<float>(i / 40);
            device.Copy({texture.get(), {0, 0, 13, 9}}, {x, y, 6.5f, 4.5f}, 0, false, false, Color::White(), BlendMode::Blend);
        }
        device.Copy({texture.get(), {0, 0, 13, 9}}, {6.3f, 4.6f, 37.5f, 23.2f}, 0, false, false, Color::White(),
                    BlendMode::Blend);
        device.Present();
    }
    EXPECT_EQ(device.keptResampledDraws(), 1u);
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

// The kept pixels are found by the texture's serial: whatever changes what a draw reads must
// give a new one, and nothing else should (or nothing would be kept).
TEST(RepeatedDrawTest, ASerialStandsForOnePictureOnly) {
    auto texture = Picture(0);
    auto target = Texture::CreateRenderTarget(13, 9);
    struct Case {
        const char* what;
        const Texture* texture;
        std::function<void()> act;
        bool changes;
    };
    const Case cases[] = {
        {"read", texture.get(), [&] { (void)texture->shownPixels(), (void)texture->GetPixel(3, 3); }, false},
        {"written, not yet applied", texture.get(), [&] { texture->raw()[7] ^= 1u; }, false},
        {"applied", texture.get(), [&] { texture->Apply(); }, true},
        {"applied again, unchanged", texture.get(), [&] { texture->Apply(); }, true},
        {"a render target handed out to draw into", target.get(), [&] { target->raw()[0] = 1u; }, true},
        {"a render target read", target.get(), [&] { (void)std::as_const(*target).raw(); }, false},
    };
    for (const Case& c : cases) {
        const uint64_t before = c.texture->serial();
        c.act();
        EXPECT_EQ(c.texture->serial() != before, c.changes) << c.what;
    }
    // A texture made where a freed one was, of the same size and version, is another picture.
    std::vector<uint64_t> seen;
    for (uint32_t salt = 0; salt < 4; ++salt) {
        auto made = Picture(salt);
        EXPECT_EQ(std::find(seen.begin(), seen.end(), made->serial()), seen.end()) << "made " << salt;
        seen.push_back(made->serial());
    }

    const Rect source{2, 1, 10, 7};
    SoftwareRasterizer::Resampled none;
    EXPECT_FALSE(SoftwareRasterizer::Resample({0, 0, kW, kH}, *texture, source,
                                              SoftwareRasterizer::Turned({4, 4, 10, 7}, 0, false, false), none))
        << "drawn at its own size on whole pixels it is copied, not resampled";
    EXPECT_FALSE(SoftwareRasterizer::Resample({0, 0, kW, kH}, *texture, source,
                                              SoftwareRasterizer::Turned({4, 4, 20, 15}, 10, false, false), none))
        << "turned";
}

// Text is made anew for each sum: a new texture may take a freed one's address, size and version,
// and a texture may change its pixels in place. Neither may show what was kept of the old one.
TEST(RepeatedDrawTest, ANewOrChangedTextureIsNotDrawnFromWhatWasKept) {
    const Rect source{0, 0, 13, 9};
    const Rect dest{5.5f, 3.25f, 40, 27};
    SoftwareRenderDevice device(kW, kH);
    auto texture = Picture(0);
    const auto frame = [&](const char* what) {
        device.SetTarget(nullptr);
        device.Clear(Color::Black());
        device.Copy({texture.get(), source}, dest, 0, false, false, Color::White(), BlendMode::Blend);
        device.Present();
        std::vector<uint32_t> shown(kW * kH), expected(kW * kH, PackColor(Color::Black()));
        ASSERT_TRUE(device.ReadPixels(0, 0, kW, kH, shown.data()));
        SoftwareRasterizer::Draw({expected.data(), kW, kH}, {0, 0, kW, kH}, *texture, source,
                                 SoftwareRasterizer::Turned(dest, 0, false, false), Color::White(), BlendMode::Blend);
        EXPECT_EQ(shown, expected) << what;
    };
    for (int i = 0; i < 3; ++i) frame("kept");
    texture->raw()[4 * 13 + 6] ^= 0x00FFFFFFu;  // the middle texel, in place
    texture->Apply();
    frame("changed in place");
    frame("changed, kept");
    for (uint32_t salt = 1; salt < 4; ++salt) {
        const Texture* was = texture.get();
        texture.reset();
        texture = Picture(salt);
        frame(texture.get() == was ? "made anew at the same address" : "made anew");
        frame("made anew, kept");
    }
}

}  // namespace
