/*
 * Draws a texture over a screen-sized rectangle, tinted by GUIColor, whose alpha the registered
 * operations change between GUI passes.
 */
#include "game/visuals/display_texture_full_screen.h"

#include "engine/platform/screen.h"
#include "engine/render/gui.h"

namespace game {

void DisplayTextureFullScreen::AlphaUp(float change) {
    // The bound is tested before the step: 0.9 plus 0.2 gives 1.1, and the next call then leaves
    // it alone.
    if (GUIColor.a < 1) GUIColor.a += change;
}

void DisplayTextureFullScreen::AlphaDown(float change) {
    if (GUIColor.a > 0) GUIColor.a -= change;
}

void DisplayTextureFullScreen::setDelay(float delay) {
    if (GUIColor.a > 0.5f)
        GUIColor.a += delay;
    else
        GUIColor.a -= delay;
}

void DisplayTextureFullScreen::OnGUI() {
    // DrawTexture is given no colour below, so the tint has to be set first.
    engine::GUI::color = GUIColor;
    if (!graphic.texture) return;
    const engine::Rect rect{graphic.offset.x, graphic.offset.y, static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height())};
    engine::GUI::DrawTexture(rect, graphic.texture.get());
}

void DisplayTextureFullScreen::Fields(engine::FieldVisitor& f) {
    f("graphic", graphic);
    f("GUIColor", GUIColor);
}

void DisplayTextureFullScreen::Operations(engine::OperationTable<DisplayTextureFullScreen>& ops) {
    ops("AlphaUp", &DisplayTextureFullScreen::AlphaUp);
    ops("AlphaDown", &DisplayTextureFullScreen::AlphaDown);
    ops("setDelay", &DisplayTextureFullScreen::setDelay);
}

}  // namespace game
