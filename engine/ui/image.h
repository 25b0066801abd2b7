// A picture of the interface: a sprite stretched over the element's rectangle (or fitted inside
// it, keeping its shape, with preserveAspect), tinted by the colour. Without a sprite the
// rectangle is filled with the colour. With a slice border the picture is cut in nine: the
// corners keep their shape at sliceScale canvas units per sprite pixel, the edges stretch one
// way and the middle both, so a rounded panel of any size keeps an even rim.
#pragma once

#include "engine/data/assets.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

#include <memory>

namespace engine {

class Image final : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    AssetRef<Sprite> sprite;
    bool preserveAspect = false;
    float sliceBorder = 0;  // sprite pixels cut off each side as corners and edges; 0 stretches all
    float sliceScale = 1;   // canvas units per sprite pixel in the corners

    void SetSprite(std::shared_ptr<Sprite> s) { sprite.Set(std::move(s)); }
    // Sizes the element to the sprite's pixels (one canvas unit per sprite pixel).
    void SetNativeSize();
    // The part of the element's rectangle the picture covers.
    Rect DrawnRect() const;

    void Draw(Painter& painter, const UiDrawContext& context) override;
    void Fields(FieldVisitor& f) override;

protected:
    uint64_t ContentState() const override;

private:
    void DrawSliced(Painter& painter, const UiDrawContext& context, Rect r, Color c) const;
};

}  // namespace engine
