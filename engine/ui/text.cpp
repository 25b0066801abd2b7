#include "engine/ui/text.h"

namespace engine {

void Text::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f("text", text);
    f("fontSize", fontSize);
    f("fontStyle", fontStyle);
    f("alignment", alignment);
    f("horizontalOverflow", horizontalOverflow);
    f("verticalOverflow", verticalOverflow);
    f("lineSpacing", lineSpacing);
    f("outlineColor", outlineColor);
    f("outlineWidth", outlineWidth);
}

void Text::Operations(OperationTable<Text>& ops) { ops("SetText", &Text::SetText); }

}  // namespace engine
