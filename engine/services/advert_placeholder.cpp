#include "engine/services/advert_placeholder.h"

#include "engine/render/fonts.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/services/services.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// A standard banner is 320 x 50 points; a phone is about 640 points tall.
constexpr float kBannerWidth = 320, kBannerHeight = 50, kScreenPoints = 640;
constexpr int kOverlayOrder = 1000;  // above the interface canvases

void Label(Painter& painter, const std::string& text, Rect area, Color color) {
    TextRunKey key;
    key.text = text;
    // Text takes 40% of the area's height but is never under 10 pixels: an area 100 high gives 40,
    // one 20 high gives 10 rather than 8.
    key.pixelSize = std::max(10, static_cast<int>(area.height * 0.4f));
    key.style = FontStyle::Bold;
    key.alignment = TextAlignment::Center;
    const auto run = Fonts::Render(key);
    if (!run || !run->fill) return;
    const Vec2 c = area.center();
    const Rect at{c.x - run->width / 2.0f, c.y - run->height / 2.0f, static_cast<float>(run->width),
                  static_cast<float>(run->height)};
    painter.DrawText(*run, Affine2D{}, at, color, color);
}

std::string Caption(const OfflineAdvertising& ads) {
    return ads.childDirected() ? "Advert (demo, for children)" : "Advert (demo)";
}

void DrawBanner(Painter& painter, const OfflineAdvertising& ads) {
    const Vec2 size = painter.size();
    // Sizes in points grow with the picture's height. At 1280 high the scale is 2, so the strip is
    // 640 by 100 and starts 10 above the bottom edge; a picture narrower than 640 limits the strip
    // to its own width.
    const float scale = size.y / kScreenPoints;
    const float w = std::min(size.x, kBannerWidth * scale), h = kBannerHeight * scale;
    const Rect strip{(size.x - w) / 2, 5 * scale, w, h};  // bottom centre, 5 points up
    painter.FillRect(strip, {0.93f, 0.93f, 0.9f, 1});
    // With y running upwards, this is a two-pixel line along the strip's top edge.
    painter.FillRect({strip.x, strip.y + h - 2, w, 2}, {0.12f, 0.16f, 0.22f, 1});
    Label(painter, Caption(ads), strip, {0.12f, 0.16f, 0.22f, 1});
}

void DrawInterstitial(Painter& painter, const OfflineAdvertising& ads) {
    const Vec2 size = painter.size();
    painter.FillRect({0, 0, size.x, size.y}, {0.12f, 0.16f, 0.22f, 0.92f});
    Label(painter, Caption(ads), {0, size.y * 0.45f, size.x, size.y * 0.1f}, {1, 1, 1, 1});
}

}  // namespace

void InstallAdvertPlaceholder(RenderSystem& render) {
    render.AddOverlayDrawer(kOverlayOrder, [](Painter& painter) {
        const auto* offline = dynamic_cast<const OfflineAdvertising*>(&Services::Advertising());
        if (!offline || !offline->demo()) return;
        const OfflineAdvertising& ads = *offline;
        if (!ads.banners().empty()) DrawBanner(painter, ads);
        // Drawn second, so the full-screen panel lies over the banner strip.
        if (ads.interstitialOnScreen()) DrawInterstitial(painter, ads);
    }, [] {
        const auto* offline = dynamic_cast<const OfflineAdvertising*>(&Services::Advertising());
        StateHash h;
        if (offline && offline->demo()) {
            // The leading true keeps demo mode with no adverts apart from the empty hash used
            // outside demo mode.
            h.Add(true).Add(static_cast<uint64_t>(offline->banners().size())).Add(offline->interstitialOnScreen());
            h.Add(offline->childDirected());
        }
        return h.value();
    });
}

}  // namespace engine
