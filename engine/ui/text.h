// A text label of the interface, drawn inside its rectangle.
#pragma once

#include "engine/ui/graphic.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class TextRun;

class Text final : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    // Where the lines sit in the rectangle (row by row from the top).
    enum class Alignment {
        UpperLeft = 0, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };
    enum class HorizontalOverflow { Wrap = 0, Overflow = 1 };
    enum class VerticalOverflow { Truncate = 0, Overflow = 1 };
    enum class FontStyle { Normal = 0, Bold = 1 };

    std::string text;
    int32_t fontSize = 40;  // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    Alignment alignment = Alignment::MiddleCenter;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
    Color outlineColor = Color::Clear();  // no outline while fully transparent
    float outlineWidth = 0;               // canvas units

    Text() { color = Color{0.118f, 0.165f, 0.220f, 1}; }  // the game's outline ink (#1E2A38)

    void Draw(Painter& painter, const UiDrawContext& context) override;
    // The lines as drawn at this font size in pixels and this width in pixels (0: no wrapping).
    std::string WrappedText(int pixelSize, float widthPixels) const;
    // The screen rectangle the text's letters cover as drawn now (empty without text), which
    // may reach past the element's rectangle when the text overflows it.
    Rect InkScreenRect() const;
    void Fields(FieldVisitor& f) override;
    static void Operations(OperationTable<Text>& ops);

protected:
    uint64_t ContentState() const override;

private:
    std::shared_ptr<const TextRun> Run(float screenScale) const;
    Rect InkRect(const TextRun& run, float screenScale) const;
    void SetText(std::string value) { text = std::move(value); }

    // The last wrapping, kept while text, size and width stay the same.
    mutable std::string wrapKey_;
    mutable std::string wrapped_;
};

}  // namespace engine
