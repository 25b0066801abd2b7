// Text drawn in the world at its object's transform, with an optional outline so that numbers
// read on any balloon colour.
//
// Size: the font's em is characterSize x fontSize / 10 world units high (fontSize 10 and
// characterSize 1 give one unit). The text is rasterised at the size it covers on the screen, so
// it stays sharp however it is scaled.
#pragma once

#include "engine/render/renderer.h"
#include "engine/render/text_run.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

enum class TextAnchor : int32_t {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class TextMesh final : public Renderer {
    ENGINE_COMPONENT(TextMesh)
public:
    std::string text;
    float characterSize = 1;
    int32_t fontSize = 10;
    FontStyle fontStyle = FontStyle::Regular;
    Color color = Color::White();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    // Outline thickness as a part of the em (0.08 is about 8 % of the glyph height); 0: none.
    float outlineWidth = 0;
    Color outlineColor{0.118f, 0.165f, 0.22f, 1};
    // The widest the text may stand, outline included, in world units at scale 1: a text that
    // would be wider is drawn smaller, so that it fits. 0: no limit.
    float maxWidth = 0;

    // World units per em at scale 1, as set (characterSize and fontSize).
    float setEmSize() const { return characterSize * static_cast<float>(fontSize) / 10.0f; }
    // World units per em at scale 1 as drawn: smaller than set when the text must fit maxWidth.
    float emSize() const;
    // The text's rectangle in its own frame (world units), from the anchor.
    Rect localBounds() const;
    Rect worldBounds() const override;
    void Draw(Painter& painter, const Affine2D& worldToScreen) override;
    uint64_t DrawState() const override;

    // The run last drawn (for tests and tools); null before the first draw.
    const TextRun* currentRun() const { return run_.get(); }

    void Fields(FieldVisitor& f) override;

private:
    TextRunKey KeyFor(int pixels) const;
    int OutlinePixels(int pixels) const;
    bool Matches(const TextRunKey& key, int pixels) const;
    Rect RectOfSize(Vec2 worldSize) const;
    Vec2 MeasuredAtReferenceSize() const;
    // The run for a raster of about pixelsPerEm, kept while the key stays the same.
    const TextRun* RunFor(float pixelsPerEm);
    std::shared_ptr<const TextRun> run_;
    mutable TextRunKey measuredKey_{"", -1};
    mutable Vec2 measured_;
};

}  // namespace engine
