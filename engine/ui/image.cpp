/*
 * Draws a sprite, or a plain colour, into the element's rectangle. Draw resolves the colour and
 * the fitted rectangle, gives up early if nothing would show, then paints one region or passes the
 * work to DrawSliced for nine. ContentState hashes the settings that shape the picture, for the
 * base class's change summary.
 */
#include "engine/ui/image.h"

#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine {
namespace {

// One white pixel, stretched and tinted to fill an image that has no sprite.
const Texture& WhitePixel() {
    // Built on first use and then shared by every image without a sprite.
    static const std::shared_ptr<Texture> pixel = Texture::Create(1, 1, Color::White());
    return *pixel;
}

}  // namespace

void Image::SetNativeSize() {
    if (!sprite) return;
    rectTransform().SetSize({sprite->rect().width, sprite->rect().height});
}

Rect Image::DrawnRect() const {
    const Rect r = rectTransform().rect();
    if (!preserveAspect || !sprite || sprite->rect().width <= 0 || sprite->rect().height <= 0) return r;
    const float aspect = sprite->rect().width / sprite->rect().height;
    Rect fitted = r;
    // Width is tried first: a 200 x 100 sprite has aspect 2, so in a 100 x 100 rectangle the
    // height becomes 50 and the picture is moved up 25 to sit centred.
    if (r.width / aspect <= r.height) fitted.height = r.width / aspect;
    else fitted.width = r.height * aspect;
    fitted.x = r.x + (r.width - fitted.width) / 2;
    fitted.y = r.y + (r.height - fitted.height) / 2;
    return fitted;
}

void Image::Draw(Painter& painter, const UiDrawContext& context) {
    const Color c = DrawnColor(context.alpha);
    if (c.a <= 0) return;
    const Rect r = DrawnRect();
    if (r.width <= 0 || r.height <= 0) return;
    if (!sprite) {
        painter.DrawRegion({&WhitePixel(), {0, 0, 1, 1}}, context.toScreen, r, c);
        return;
    }
    // Keeping the aspect takes precedence over slicing, so a slice border has no effect while
    // preserveAspect is on.
    if (sliceBorder > 0 && !preserveAspect) {
        DrawSliced(painter, context, r, c);
        return;
    }
    const float scale = ScaleOf(context.toScreen);
    painter.DrawRegion(sprite->RegionFor(r.width * scale, r.height * scale), context.toScreen, r, c);
}

void Image::DrawSliced(Painter& painter, const UiDrawContext& context, Rect r, Color c) const {
    const Rect native = sprite->rect();
    // Limiting the border to half the sprite keeps opposite cuts from overlapping.
    const float border = std::min({sliceBorder, native.width / 2, native.height / 2});
    if (border <= 0) return;
    // A corner is `corner` canvas units; a rectangle too small for two corners shrinks them.
    const float corner = std::min({border * sliceScale, r.width / 2, r.height / 2});
    const float scale = ScaleOf(context.toScreen);
    // The region is requested at the density the corners have on screen: a border of 10 sprite
    // pixels drawn as 10 units at 2 pixels per unit needs 2 raster pixels per sprite pixel.
    const float rasterPerNative = corner * scale / border;
    const TextureRegion whole = sprite->RegionFor(native.width * rasterPerNative, native.height * rasterPerNative);
    const Rect src = whole.source;
    // The returned region may differ in size from the sprite, so the border is converted to its
    // pixels: 10 of 100 becomes 20 in a region 200 wide.
    const float cut = border * src.width / native.width;
    // Source edges from the top-left; destination edges from the top, to match.
    const float sx[] = {src.x, src.x + cut, src.x + src.width - cut, src.x + src.width};
    const float sy[] = {src.y, src.y + cut, src.y + src.height - cut, src.y + src.height};
    const float dx[] = {r.x, r.x + corner, r.x + r.width - corner, r.x + r.width};
    // Listed from top to bottom because y grows upward here but downward in the source; that is
    // why a piece's height below is dy[row] - dy[row + 1].
    const float dy[] = {r.y + r.height, r.y + r.height - corner, r.y + corner, r.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect piece{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const Rect place{dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]};
            // When the corners meet, the strips between them have no width or height and are
            // skipped.
            if (piece.width <= 0 || piece.height <= 0 || place.width <= 0 || place.height <= 0) continue;
            painter.DrawRegion({whole.texture, piece}, context.toScreen, place, c);
        }
    }
}

void Image::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f("sprite", sprite);
    f("preserveAspect", preserveAspect);
    f("sliceBorder", sliceBorder);
    f("sliceScale", sliceScale);
}

uint64_t Image::ContentState() const {
    StateHash h;
    h.Add(static_cast<const void*>(sprite.get())).Add(preserveAspect).Add(sliceBorder).Add(sliceScale);
    if (sprite && sprite->texture()) h.Add(sprite->texture()->version());
    return h.value();
}

}  // namespace engine
