// The processor device puts back the kept picture lazily and can put screen draws off until the
// Present, drawing them only in the tiles whose pixels come out otherwise: every frame must be the
// one a device drawing everything at once from nothing makes, and a frame where nothing changed
// must draw nothing.
#include "engine/render/render_device.h"
#include "engine/render/software_render_device.h"
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kW = 200, kH = 120;

std::shared_ptr<Texture> Noise(int w, int h, uint32_t salt, bool opaque) {
    auto t = Texture::Create(w, h);
    for (size_t i = 0; i < t->raw().size(); ++i) {
        const uint32_t v = static_cast<uint32_t>(i * 7 + salt) * 2654435761u;
        const uint32_t alpha = opaque ? 0xFF000000u : (i % 5 == 0 ? 0 : v & 0xFF000000u);
        t->raw()[i] = alpha | (v & 0xFFFFFFu);
    }
    t->Apply();
    return t;
}

struct Draw {
    Rect dest;
    float angle = 0;
    Color tint = Color::White();
    bool fill = false;  // a fill of the tint instead of the sprite
    std::optional<Rect> clip = std::nullopt;
};

struct Frame {
    const char* what;
    std::vector<Draw> world;      // drawn at once over the kept picture
    std::vector<Draw> interface;  // put off
    bool makeTexture = false;     // a texture is made while the interface is put off
    bool cleared = false;         // the screen is cleared instead (a camera that moves)
    // Tiles the Present may draw, where it must be so few (the world's draws reach no tile of
    // the interface: those tiles are drawn at once and the interface over them again).
    std::optional<int> replayed = std::nullopt;
};

class PutOffDrawsTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture = Texture::CreateRenderTarget(kW, kH);
        const auto noise = Noise(kW, kH, 3, true);
        picture->raw() = noise->raw();
        picture->Apply();
        sprite = Noise(23, 17, 11, false);
    }
    void DrawAll(SoftwareRenderDevice& device, const std::vector<Draw>& draws) {
        for (const Draw& d : draws) {
            if (d.clip) device.SetClip(&*d.clip);
            if (d.fill) device.Fill(d.dest, d.tint, BlendMode::Blend);
            else device.Copy({sprite.get(), {0, 0, 23, 17}}, d.dest, d.angle, false, false, d.tint, BlendMode::Blend);
            device.SetClip(nullptr);
        }
    }
    // The frame as the render system draws it: the kept picture, the world, the interface put off.
    // Drawn from nothing, everything is put off on a new device: the kept picture then goes
    // through the plain copy, not the device's putting back.
    void DrawFrame(SoftwareRenderDevice& device, const Frame& f, bool putOff) {
        device.SetTarget(nullptr);
        if (!putOff) device.DeferScreenDraws();
        if (f.cleared) device.Clear({0.2f, 0.3f, 0.4f, 1});
        else device.Copy({picture.get(), {0, 0, kW, kH}}, {0, 0, kW, kH}, 0, false, false, Color::White(), BlendMode::Opaque);
        DrawAll(device, f.world);
        if (putOff) device.DeferScreenDraws();
        DrawAll(device, f.interface);
        if (f.makeTexture && putOff) made.push_back(Texture::Create(4, 4));
        if (!device.EndDeferring()) DrawAll(device, f.interface);
        device.Present();
    }
    static std::vector<uint32_t> Pixels(SoftwareRenderDevice& device) {
        std::vector<uint32_t> out(static_cast<size_t>(kW) * kH);
        EXPECT_TRUE(device.ReadPixels(0, 0, kW, kH, out.data()));
        return out;
    }
    std::shared_ptr<Texture> picture, sprite;
    std::vector<std::shared_ptr<Texture>> made;
};

TEST_F(PutOffDrawsTest, EveryFrameIsTheOneDrawnFromNothing) {
    const Draw label{{10.5f, 4.25f, 60, 14}}, icon{{150.3f, 6.7f, 22, 22}, 30}, moving{{70, 60, 23, 17}};
    const Draw under{{20.5f, 8, 23, 17}};     // under the label
    const Draw beside{{165, 20.5f, 23, 17}};  // reaches some of the turned icon's tiles only
    const Draw fade{{0, 60, kW, 30}, 0, {0, 0, 0, 0.3f}, true};
    const Frame frames[] = {
        {"first", {moving}, {label, icon}},
        {"the same again", {moving}, {label, icon}, false, 0},
        {"still the same", {moving}, {label, icon}, false, 0},
        {"a sprite moves under the label", {under}, {label, icon}},
        {"it stays there", {under}, {label, icon}},
        {"it goes beside the turned icon", {beside}, {label, icon}},
        {"it goes away", {}, {label, icon}},
        {"the interface fades in part", {}, {label, icon, fade}},
        {"a clipped label", {}, {label, {label.dest, 0, Color::White(), false, Rect{12, 5, 20, 7}}, icon}},
        {"the label changes colour", {}, {{label.dest, 0, {1, 0.5f, 0.5f, 1}}, icon}},
        {"a texture is made while it is put off", {moving}, {label, icon}, true},
        {"back to the first", {moving}, {label, icon}},
        {"and once more", {moving}, {label, icon}, false, 0},
        {"cleared", {moving}, {label, icon}, false, true},
        {"cleared again the same", {moving}, {label, icon}, false, true},
        {"the kept picture again", {moving}, {label, icon}},
    };
    SoftwareRenderDevice device(kW, kH);
    for (const Frame& f : frames) {
        DrawFrame(device, f, true);
        SoftwareRenderDevice fresh(kW, kH);
        DrawFrame(fresh, f, false);
        EXPECT_EQ(Pixels(device), Pixels(fresh)) << f.what;
        if (f.replayed) {
            EXPECT_EQ(device.lastReplayedTiles(), *f.replayed) << f.what;
        }
    }
}

TEST_F(PutOffDrawsTest, WhatIsPutOffIsDroppedOnlyWhenATextureWasMade) {
    struct Case {
        const char* what;
        bool makeTexture;
        bool kept;
    };
    const Case cases[] = {{"nothing made", false, true}, {"a texture made", true, false}};
    for (const Case& c : cases) {
        SoftwareRenderDevice device(kW, kH);
        device.DeferScreenDraws();
        device.Copy({sprite.get(), {0, 0, 23, 17}}, {5, 5, 23, 17}, 0, false, false, Color::White(), BlendMode::Blend);
        EXPECT_EQ(device.deferredDraws(), 1u) << c.what;
        if (c.makeTexture) made.push_back(Texture::Create(2, 2));
        EXPECT_EQ(device.EndDeferring(), c.kept) << c.what;
        EXPECT_EQ(device.deferredDraws(), c.kept ? 1u : 0u) << c.what;
    }
}

// Reading the screen brings it up to date first.
TEST_F(PutOffDrawsTest, ReadingTheScreenDrawsWhatWasPutOff) {
    SoftwareRenderDevice device(kW, kH), now(kW, kH);
    device.Clear(Color::Black());
    now.Clear(Color::Black());
    device.DeferScreenDraws();
    DrawAll(device, {{{30, 40, 23, 17}}, {{60.5f, 20, 40, 30}, 45}});
    DrawAll(now, {{{30, 40, 23, 17}}, {{60.5f, 20, 40, 30}, 45}});
    EXPECT_EQ(Pixels(device), Pixels(now));
}

}  // namespace
