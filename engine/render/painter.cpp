/*
 * Converts drawing calls from bottom-left, y-up pixels to the device's top-left, y-down ones and
 * picks the device call that fits the map. Sprites and text runs go through DrawRegion, which
 * copies a turned rectangle or, for a sheared map, a free quad; whole textures and fills go
 * straight to the device. The flip uses the height of the device's current target, read at each
 * call, so the target must be set before painting.
 */
#include "engine/render/painter.h"

#include "engine/render/render_device.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kRadiansToDegrees = 57.29578f;

// Whether the map turns and scales without shearing (the device then copies a rectangle).
bool IsRectangular(const Affine2D& m) {
    // The dot product of the two axes is zero when they are perpendicular. Measuring it against
    // their lengths keeps the tolerance the same at any scale; a zero axis also passes, and
    // DrawRegion drops it later.
    const float dot = m.a * m.c + m.b * m.d;
    const float lengths = std::sqrt((m.a * m.a + m.b * m.b) * (m.c * m.c + m.d * m.d));
    return std::fabs(dot) <= 1e-4f * lengths;
}

bool Outside(Vec2 lo, Vec2 hi, float width, float height) {
    return hi.x < 0 || hi.y < 0 || lo.x > width || lo.y > height;
}

}  // namespace

Vec2 Painter::size() const {
    return {static_cast<float>(device_.targetWidth()), static_cast<float>(device_.targetHeight())};
}

void Painter::DrawRegion(const TextureRegion& region, const Affine2D& m, Rect local, Color color, bool flipX,
                         bool flipY) {
    if (!region.texture || color.a <= 0 || local.width <= 0 || local.height <= 0) return;
    const float h = static_cast<float>(device_.targetHeight());
    // Corners in target pixels, origin top-left: top-left, top-right, bottom-right, bottom-left.
    Vec2 corners[4];
    const Vec3 p[4] = {m.Apply({local.x, local.y + local.height}), m.Apply({local.x + local.width, local.y + local.height}),
                       m.Apply({local.x + local.width, local.y}), m.Apply({local.x, local.y})};
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (int i = 0; i < 4; ++i) {
        corners[i] = {p[i].x, h - p[i].y};
        lo = {std::min(lo.x, corners[i].x), std::min(lo.y, corners[i].y)};
        hi = {std::max(hi.x, corners[i].x), std::max(hi.y, corners[i].y)};
    }
    if (Outside(lo, hi, static_cast<float>(device_.targetWidth()), h)) return;
    if (!IsRectangular(m)) {
        // The quad call takes no flip flags, so trading left and right corners, or top and bottom
        // ones below, mirrors the picture.
        if (flipX) std::swap(corners[0], corners[1]), std::swap(corners[2], corners[3]);
        if (flipY) std::swap(corners[0], corners[3]), std::swap(corners[1], corners[2]);
        device_.CopyQuad(region, corners, color);
        return;
    }
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    const float sy = std::sqrt(m.c * m.c + m.d * m.d);
    const float det = m.a * m.d - m.b * m.c;
    if (sx <= 0 || sy <= 0) return;
    // A mirrored map is a turn plus a vertical flip of the picture.
    if (det < 0) flipY = !flipY;
    // Map angles grow counter-clockwise with y up and the device turns clockwise, hence the minus:
    // a = 0, b = 1 gives -90.
    float angle = -std::atan2(m.b, m.a) * kRadiansToDegrees;
    if (std::fabs(angle) < 1e-3f) angle = 0;
    const float w = sx * local.width, hh = sy * local.height;
    // The device turns the rectangle about its centre, so only the centre is mapped and the
    // unturned rectangle is laid around it. A 10 x 20 area at scale 2, centred on (100, 50) in a
    // target 200 high, gives x 90, y 130, width 20, height 40.
    const Vec3 c = m.Apply({local.x + local.width / 2, local.y + local.height / 2});
    const Rect dest{c.x - w / 2, (h - c.y) - hh / 2, w, hh};
    device_.Copy(region, dest, angle, flipX, flipY, color);
}

void Painter::DrawSprite(const Sprite& sprite, const Affine2D& m, Color color, bool flipX, bool flipY) {
    const Rect local = sprite.localBounds();
    const float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    // The region is asked for by the size in pixels the sprite will cover, scale included.
    const TextureRegion region = sprite.RegionFor(local.width * sx, local.height * sy);
    // A flip mirrors the picture about the pivot, as a negative scale would.
    Affine2D placed = m;
    // Negating an axis leaves the translation alone, so the pivot stays put. With a = -1, d = 1
    // the determinant is negative, and DrawRegion makes the mirror from a half turn plus a
    // vertical flip.
    if (flipX) placed.a = -m.a, placed.b = -m.b;
    if (flipY) placed.c = -m.c, placed.d = -m.d;
    DrawRegion(region, placed, local, color);
}

void Painter::DrawTexture(Rect screenRect, const Texture& texture, Color color) {
    if (screenRect.width <= 0 || screenRect.height <= 0 || color.a <= 0) return;
    const Texture& raster = texture.RasterFor(screenRect.width, screenRect.height);
    const TextureRegion region{&raster, {0, 0, static_cast<float>(raster.width()), static_cast<float>(raster.height())}};
    const float h = static_cast<float>(device_.targetHeight());
    device_.Copy(region, {screenRect.x, h - screenRect.y - screenRect.height, screenRect.width, screenRect.height}, 0,
                 false, false, color);
}

void Painter::FillRect(Rect r, Color color) {
    const float h = static_cast<float>(device_.targetHeight());
    device_.Fill({r.x, h - r.y - r.height, r.width, r.height}, color);
}

void Painter::DrawText(const TextRun& run, const Affine2D& m, Rect local, Color color, Color outlineColor) {
    auto whole = [](const Texture& t) {
        return TextureRegion{&t, {0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())}};
    };
    // The outline goes first so that the fill covers its inner part. Its alpha is multiplied by
    // the text's, so fading the text fades both.
    if (run.outline && outlineColor.a > 0) DrawRegion(whole(*run.outline), m, local, outlineColor * Color{1, 1, 1, color.a});
    if (run.fill) DrawRegion(whole(*run.fill), m, local, color);
}

void Painter::SetClip(Rect r) {
    const float h = static_cast<float>(device_.targetHeight());
    const Rect flipped{r.x, h - r.y - r.height, r.width, r.height};
    device_.SetClip(&flipped);
}

void Painter::ClearClip() { device_.SetClip(nullptr); }

}  // namespace engine
