/*
 * Sizes, rasterises and draws a text in its object's frame. Layout comes from one measurement at a
 * fixed raster size, scaled to world units, while drawing picks a raster near the size on screen.
 * Both results are cached beside the key they were made from, and are made again only when the
 * text, style, alignment, outline or pixel size differs.
 */
#include "engine/render/text_mesh.h"

#include "engine/core/game_object.h"
#include "engine/render/fonts.h"
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Bounds are measured at this raster size and scaled; drawing rasterises at the real size.
constexpr int kMeasurePixels = 64;
// Raster sizes come in steps of an eighth of an octave, so a text that is being scaled is
// rendered again only now and then.
constexpr float kSizeStepsPerOctave = 8;

int QuantisedPixels(float pixels) {
    const float clamped = std::clamp(pixels, 4.0f, 512.0f);
    // Rounds up, so the raster is seldom smaller than asked: 50 gives step 46, which is 54 pixels.
    // The 0.01 keeps a size already on a step, such as 64, from slipping to the next one through
    // float error.
    const float step = std::ceil(std::log2(clamped) * kSizeStepsPerOctave - 0.01f);
    return static_cast<int>(std::lround(std::exp2(step / kSizeStepsPerOctave)));
}

// Returns the rectangle's lower-left corner relative to the anchor, with y upwards. It relies on
// TextAnchor's order, three columns to a row: MiddleCenter is 4, so column 1, row 1, giving minus
// half the size both ways.
Vec2 AnchorOffset(TextAnchor anchor, Vec2 size) {
    const int i = static_cast<int>(anchor);
    const int column = i % 3, row = i / 3;  // row 0 upper, 1 middle, 2 lower
    const float x = -size.x * static_cast<float>(column) / 2;
    const float y = -size.y + size.y * static_cast<float>(row) / 2;
    return {x, y};
}

}  // namespace

TextRunKey TextMesh::KeyFor(int pixels) const {
    TextRunKey key;
    key.text = text;
    key.pixelSize = pixels;
    key.outlinePixels = OutlinePixels(pixels);
    key.style = fontStyle;
    key.alignment = alignment;
    return key;
}

int TextMesh::OutlinePixels(int pixels) const {
    // A thin outline keeps at least one pixel: 0.08 of 4 pixels would otherwise round to 0.
    return outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * pixels))) : 0;
}

// Compares without building a key, so that an unchanged text costs no allocation per frame.
bool TextMesh::Matches(const TextRunKey& key, int pixels) const {
    return key.pixelSize == pixels && key.outlinePixels == OutlinePixels(pixels) && key.style == fontStyle &&
           key.alignment == alignment && key.text == text;
}

Rect TextMesh::RectOfSize(Vec2 worldSize) const {
    const Vec2 offset = AnchorOffset(anchor, worldSize);
    return {offset.x, offset.y, worldSize.x, worldSize.y};
}

Vec2 TextMesh::MeasuredAtReferenceSize() const {
    // The key starts with pixel size -1, which never matches, so the first call measures.
    if (!Matches(measuredKey_, kMeasurePixels)) {
        measuredKey_ = KeyFor(kMeasurePixels);
        measured_ = Fonts::Measure(measuredKey_);
    }
    return measured_;
}

float TextMesh::emSize() const {
    const float em = setEmSize();
    if (maxWidth <= 0 || text.empty()) return em;
    const float width = MeasuredAtReferenceSize().x * em / kMeasurePixels;
    // Shrinks in proportion: an em of 1 with width 4 and maxWidth 3 becomes 0.75.
    return width > maxWidth ? em * maxWidth / width : em;
}

Rect TextMesh::localBounds() const {
    const float perPixel = emSize() / kMeasurePixels;
    return RectOfSize(MeasuredAtReferenceSize() * perPixel);
}

Rect TextMesh::worldBounds() const { return WorldBoundsOf(localBounds(), transform().WorldMatrix()); }

const TextRun* TextMesh::RunFor(float pixelsPerEm) {
    const int pixels = QuantisedPixels(pixelsPerEm);
    // The returned pointer is owned by run_ and lasts only until a later call replaces the run.
    if (!run_ || !Matches(run_->key, pixels)) run_ = Fonts::Render(KeyFor(pixels));
    return run_.get();
}

void TextMesh::Draw(Painter& painter, const Affine2D& worldToScreen) {
    if (text.empty() || emSize() <= 0) return;
    const Affine2D m = worldToScreen * transform().WorldMatrix();
    // Taking the length of (c, d) keeps the raster size unchanged when the object merely rotates.
    const float scaleY = std::sqrt(m.c * m.c + m.d * m.d);
    const TextRun* run = RunFor(emSize() * scaleY);
    if (!run || !run->fill) return;
    // Divides by the run's own pixel size, not the one requested, so stepping up to a larger
    // raster sharpens the text without enlarging it.
    const float perPixel = emSize() / static_cast<float>(run->key.pixelSize);
    const Vec2 size{static_cast<float>(run->width) * perPixel, static_cast<float>(run->height) * perPixel};
    painter.DrawText(*run, m, RectOfSize(size), color, outlineColor);
}

uint64_t TextMesh::DrawState() const {
    StateHash h;
    h.Add(text).Add(characterSize).Add(static_cast<int32_t>(fontSize)).Add(static_cast<int32_t>(fontStyle));
    h.Add(color).Add(static_cast<int32_t>(anchor)).Add(static_cast<int32_t>(alignment)).Add(outlineWidth);
    // maxWidth belongs here because it can change the drawn size while every other field stays the
    // same.
    h.Add(outlineColor).Add(maxWidth);
    return h.value();
}

void TextMesh::Fields(FieldVisitor& f) {
    Renderer::Fields(f);
    f("text", text);
    f("characterSize", characterSize);
    f("fontSize", fontSize);
    f("fontStyle", fontStyle);
    f("color", color);
    f("anchor", anchor);
    f("alignment", alignment);
    f("outlineWidth", outlineWidth);
    f("outlineColor", outlineColor);
    f("maxWidth", maxWidth);
}

}  // namespace engine
