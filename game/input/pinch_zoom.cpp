/*
 * Each frame offers the camera two sources of change, the fingers and the keys. Both go through
 * Zoom, so the limits and the copy in the game state hold for either. Without a camera on the
 * object nothing happens.
 */
#include "game/input/pinch_zoom.h"

#include "engine/core/mathf.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/core/game_state.h"

#include <cmath>

namespace game {

void PinchZoom::Update() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    Pinch(*camera);
    Keys(*camera);
}

// The pinch is measured between where the two fingers were a frame ago and where they are now:
// positive when they close.
void PinchZoom::Pinch(engine::Camera& camera) {
    // A third finger suspends the pinch until exactly two are left.
    if (engine::Input::touchCount() != 2) return;
    const engine::Touch a = engine::Input::GetTouch(0);
    const engine::Touch b = engine::Input::GetTouch(1);
    // Fingers 200 pixels apart a frame ago and 190 now give 10, which at a speed of 0.5 adds 5 to
    // the size before the clamp.
    const float before = engine::Vec2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float now = engine::Vec2::Distance(a.position, b.position);
    Zoom(camera, (before - now) * orthoZoomSpeed);
}

void PinchZoom::Keys(engine::Camera& camera) {
    // Plus wins when both keys are held. At a speed of 0.5 it takes 0.075 off the size per frame,
    // while minus adds 0.2.
    if (engine::Input::GetKey("Keypad +")) Zoom(camera, orthoZoomSpeed * kPlusKeyStep);
    else if (engine::Input::GetKey("Keypad -")) Zoom(camera, orthoZoomSpeed * kMinusKeyStep);
}

void PinchZoom::Zoom(engine::Camera& camera, float change) {
    float size = camera.orthographicSize + change;
    if (std::isnan(size)) size = camera.orthographicSize;
    if (std::isnan(size)) size = kMaxSize;
    camera.orthographicSize = engine::Mathf::Clamp(size, kMinSize, kMaxSize);
    if (GameState::Instance) GameState::Instance->ScreenSize = camera.orthographicSize;
}

void PinchZoom::Fields(engine::FieldVisitor& f) {
    f("perspectiveZoomSpeed", perspectiveZoomSpeed);
    f("orthoZoomSpeed", orthoZoomSpeed);
}

}  // namespace game
