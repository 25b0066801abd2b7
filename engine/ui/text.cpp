/*
 * Turns a label's string into a rendered block of lines and places that block in the element's
 * rectangle. Draw and InkScreenRect share one path: the scale of the screen matrix goes to Run,
 * which wraps the text and asks Fonts for the picture, and InkRect then places it. Fonts work in
 * screen pixels and the rectangle in canvas units, so the same scale must be used to go there and
 * back.
 */
#include "engine/ui/text.h"

#include "engine/core/mathf.h"
#include "engine/render/fonts.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace engine {
namespace {

TextRunKey KeyFor(const Text& t, std::string s, int pixelSize, int outlinePixels) {
    TextRunKey key;
    key.text = std::move(s);
    key.pixelSize = pixelSize;
    key.outlinePixels = outlinePixels;
    key.style = t.fontStyle == Text::FontStyle::Bold ? engine::FontStyle::Bold : engine::FontStyle::Regular;
    // Alignment counts row by row in threes, so the remainder is the column: MiddleRight is 5, and
    // 5 % 3 = 2 means right. It aligns the lines with each other; InkRect places the whole block.
    const int column = static_cast<int>(t.alignment) % 3;
    key.alignment = column == 0 ? TextAlignment::Left : column == 1 ? TextAlignment::Center : TextAlignment::Right;
    return key;
}

// Measured, not rendered: a wrap tries many lines that are never drawn.
int WidthOf(const Text& t, const std::string& line, int pixelSize) {
    return static_cast<int>(Fonts::Measure(KeyFor(t, line, pixelSize, 0)).x);
}

std::vector<std::string> Words(const std::string& paragraph) {
    std::vector<std::string> words;
    std::istringstream in(paragraph);
    // Reading by whitespace drops runs of spaces and tabs, so wrapped lines have single spaces
    // between words.
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Greedy: as many words on a line as fit; a word wider than the line stands alone.
std::string WrapParagraph(const Text& t, const std::string& paragraph, int pixelSize, float width) {
    std::string out, line;
    for (const std::string& word : Words(paragraph)) {
        const std::string longer = line.empty() ? word : line + " " + word;
        // The test for an empty line keeps a word that is too wide from leaving a blank line
        // before it. If "one two" measures 90 and "one two three" 150, a width of 100 gives "one
        // two" and then "three".
        if (!line.empty() && static_cast<float>(WidthOf(t, longer, pixelSize)) > width) {
            out += line + "\n";
            line = word;
        } else {
            line = longer;
        }
    }
    return out + line;
}

}  // namespace

std::string Text::WrappedText(int pixelSize, float widthPixels) const {
    if (horizontalOverflow != HorizontalOverflow::Wrap || widthPixels <= 0) return text;
    // The separators keep the parts of the key apart: without them text "a1" at size 2 and text
    // "a" at size 12 would both begin "a12". They also make the key differ from the empty wrapKey_
    // of a new label.
    const std::string key = text + '\x1f' + std::to_string(pixelSize) + '\x1f' + std::to_string(widthPixels) + '\x1f' +
                            std::to_string(static_cast<int>(fontStyle));
    if (key == wrapKey_) return wrapped_;
    // Text that already fits is kept as written, with its own spacing.
    if (static_cast<float>(WidthOf(*this, text, pixelSize)) <= widthPixels) {
        wrapped_ = text;
    } else {
        wrapped_.clear();
        // Each paragraph is wrapped alone, so line breaks written in the text survive, including
        // empty lines between paragraphs.
        std::istringstream in(text);
        bool first = true;
        for (std::string paragraph; std::getline(in, paragraph); first = false)
            wrapped_ += (first ? "" : "\n") + WrapParagraph(*this, paragraph, pixelSize, widthPixels);
    }
    wrapKey_ = key;
    return wrapped_;
}

std::shared_ptr<const TextRun> Text::Run(float scale) const {
    // Null means there is nothing to draw, and callers must test for it. This check also keeps a
    // zero scale away from the divisions in InkRect.
    if (text.empty() || fontSize <= 0 || scale <= 0) return nullptr;
    const Rect box = rectTransform().rect();
    // At least one pixel: a fontSize of 1 at scale 0.3 would round to 0.
    const int pixelSize = std::max(1, Mathf::RoundToInt(static_cast<float>(fontSize) * scale));
    const int outlinePixels = outlineColor.a > 0 ? Mathf::RoundToInt(outlineWidth * scale) : 0;
    auto run = Fonts::Render(KeyFor(*this, WrappedText(pixelSize, box.width * scale), pixelSize, outlinePixels));
    if (!run || run->width <= 0 || run->height <= 0) return nullptr;
    return run;
}

Rect Text::InkRect(const TextRun& run, float scale) const {
    // The block of lines in the element's frame, placed by the alignment's row and column.
    const Rect box = rectTransform().rect();
    // Back from pixels to canvas units.
    const float w = static_cast<float>(run.width) / scale, h = static_cast<float>(run.height) / scale;
    const int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
    const float x = column == 0 ? box.x : column == 1 ? box.x + (box.width - w) / 2 : box.x + box.width - w;
    // Local y grows upwards, so the upper row starts at the top edge less the block's height. In a
    // box from 0 to 100, a block 30 high starts at 70, 35 or 0 for upper, middle or lower; one 120
    // high in the middle row starts at -10 and spills evenly.
    const float y = row == 0 ? box.y + box.height - h : row == 1 ? box.y + (box.height - h) / 2 : box.y;
    return {x, y, w, h};
}

Rect Text::InkScreenRect() const {
    const Affine2D toScreen = transform().WorldMatrix();
    const float scale = ScaleOf(toScreen);
    const auto run = Run(scale);
    if (!run) return {};
    const Rect ink = InkRect(*run, scale);
    const Vec2 lo = rectTransform().LocalToScreen({ink.x, ink.y});
    const Vec2 hi = rectTransform().LocalToScreen({ink.x + ink.width, ink.y + ink.height});
    // The mapping to the screen may turn an axis round, so the smaller corner is picked and the
    // size is taken without sign.
    return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
}

void Text::Draw(Painter& painter, const UiDrawContext& context) {
    const Color c = DrawnColor(context.alpha);
    if (c.a <= 0) return;
    const float scale = ScaleOf(context.toScreen);
    const auto run = Run(scale);
    if (!run) return;
    const Rect ink = InkRect(*run, scale);
    const bool clip = verticalOverflow == VerticalOverflow::Truncate && ink.height > rectTransform().rect().height;
    // Clipping is set only when the block is too tall, and the same flag clears it after drawing
    // so it does not reach later items.
    if (clip) painter.SetClip(rectTransform().ScreenRect());
    Color outline = outlineColor;
    // The outline takes the same fades as the letters, or it would stay behind while the label
    // fades out.
    outline.a *= context.alpha * shownAlpha();
    painter.DrawText(*run, context.toScreen, ink, c, outline);
    if (clip) painter.ClearClip();
}

void Text::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f("text", text);
    f("fontSize", fontSize);
    f("fontStyle", fontStyle);
    f("alignment", alignment);
    f("horizontalOverflow", horizontalOverflow);
    f("verticalOverflow", verticalOverflow);
    f("outlineColor", outlineColor);
    f("outlineWidth", outlineWidth);
}

void Text::Operations(OperationTable<Text>& ops) { ops("SetText", &Text::SetText); }

uint64_t Text::ContentState() const {
    // A new field that changes how the text looks must be added here, or a change to it leaves
    // this value the same.
    StateHash h;
    h.Add(text).Add(fontSize).Add(static_cast<int32_t>(fontStyle)).Add(static_cast<int32_t>(alignment));
    h.Add(static_cast<int32_t>(horizontalOverflow)).Add(static_cast<int32_t>(verticalOverflow));
    h.Add(outlineColor).Add(outlineWidth);
    return h.value();
}

}  // namespace engine
