/*
 * Plays a flash with a separate overlay object: CameraFlash creates it and starts two tweens on
 * its `amount`, which CameraFadeOverlay reads at each GUI pass as the texture's opacity. A routine
 * waits for both tweens' time and then removes the overlay and the flash object. `camFade` is how
 * both RemoveAfterFlash and OnDisable reach the overlay, and both clear it afterwards.
 */
#include "game/visuals/camera_fade.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/gui.h"
#include "engine/tween/tween_system.h"

namespace game {

void CameraFadeOverlay::OnGUI() {
    if (!texture || amount <= 0) return;
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    engine::GUI::DrawTexture(screen, texture.shared(), engine::Color{1, 1, 1, amount}, depth);
}

void CameraFadeOverlay::Fields(engine::FieldVisitor& f) {
    f("texture", texture);
    f("amount", amount);
    f("depth", depth);
}

void CameraFlash::OnEnable() {
    engine::World& world = engine::World::Current();
    engine::GameObject* overlay = world.CreateObject(gameObject()->name() + " overlay");
    overlay->SetLayer(layer);
    auto* cover = overlay->AddComponent<CameraFadeOverlay>();
    cover->texture = whiteTexture;
    cover->depth = -layer;  // in front of the game's own covers
    camFade = overlay;
    auto get = [cover] { return cover->amount; };
    auto set = [cover](float a) { cover->amount = a; };
    engine::Tweens().Float(cover, get, set, 1, duration).WithEase(engine::Ease::Linear);
    // The delay equals the first tween's length, so the cover clears only after it has filled.
    // With a duration of 1, `amount` reaches 1 at 1 s and 0 at 2 s, which is when the routine
    // removes the overlay.
    engine::Tweens().Float(cover, get, set, 0, duration).WithDelay(duration).WithEase(engine::Ease::Linear);
    StartRoutine(RemoveAfterFlash(2 * duration));
}

engine::Routine CameraFlash::RemoveAfterFlash(float seconds) {
    co_await engine::Wait(seconds);
    engine::World& world = engine::World::Current();
    if (camFade) world.Destroy(camFade.get());
    // Cleared before this object is destroyed, so an OnDisable that follows finds no overlay to
    // destroy again.
    camFade = nullptr;
    world.Destroy(gameObject());
}

void CameraFlash::OnDisable() {
    if (camFade) engine::World::Current().Destroy(camFade.get());
    camFade = nullptr;
}

void CameraFlash::Fields(engine::FieldVisitor& f) {
    f("whiteTexture", whiteTexture);
    f("layer", layer);
    f("duration", duration);
    f("camFade", camFade);
}

}  // namespace game
