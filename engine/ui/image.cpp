#include "engine/ui/image.h"

#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// One white pixel, stretched and tinted to fill an image that has no sprite.
const Texture& WhitePixel() {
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
    const float scale = ScaleOf(context.toScreen);
    painter.DrawRegion(sprite->RegionFor(r.width * scale, r.height * scale), context.toScreen, r, c);
}

void Image::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f("sprite", sprite);
    f("preserveAspect", preserveAspect);
}

uint64_t Image::ContentState() const {
    StateHash h;
    h.Add(static_cast<const void*>(sprite.get())).Add(preserveAspect);
    if (sprite && sprite->texture()) h.Add(sprite->texture()->version());
    return h.value();
}

}  // namespace engine
