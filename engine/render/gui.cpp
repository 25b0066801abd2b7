/*
 * Turns every draw call into one entry queued with the current render system, or into nothing when
 * there is none. Nothing is painted here: the system flips the rectangles and draws the entries
 * after the overlays.
 */
#include "engine/render/gui.h"

#include "engine/render/render_system.h"
#include "engine/render/texture.h"

namespace engine {

Color GUI::color = Color::White();
int32_t GUI::depth = 0;

void GUI::DrawTexture(Rect rect, const Texture* texture) { DrawTexture(rect, texture, color, depth); }

void GUI::DrawTexture(Rect rect, const Texture* texture, Color tint, int32_t drawDepth) {
    if (!texture) return;
    // Only the bare pointer is queued, so the texture must outlive the queued entry.
    if (RenderSystem* system = RenderSystem::Current()) system->QueueGui(rect, nullptr, texture, tint, drawDepth);
}

void GUI::DrawTexture(Rect rect, std::shared_ptr<const Texture> texture, Color tint, int32_t drawDepth) {
    if (!texture) return;
    if (RenderSystem* system = RenderSystem::Current()) system->QueueGui(rect, std::move(texture), nullptr, tint, drawDepth);
}

void GUI::FillRect(Rect rect, Color tint, int32_t drawDepth) {
    if (RenderSystem* system = RenderSystem::Current()) system->QueueGui(rect, nullptr, nullptr, tint, drawDepth);
}

void GUI::ResetState() {
    color = Color::White();
    depth = 0;
}

}  // namespace engine
