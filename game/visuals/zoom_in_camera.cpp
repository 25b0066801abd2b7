/*
 * Shrinks the main camera's orthographic size a little on each fixed step. Start subscribes to the
 * message, its handler sets a flag, and FixedUpdate does nothing until that flag is set.
 */
#include "game/visuals/zoom_in_camera.h"

#include "engine/core/time.h"
#include "engine/messages/notification_bus.h"
#include "engine/render/camera.h"

#include <algorithm>

namespace game {

void ZoomInCamera::Start() { engine::Bus().Register(this, "ZoomInCameraStart"); }

void ZoomInCamera::ZoomInCameraStart() {
    fadeDirection = 1;
    setLevelFinishedEffect = true;
}

void ZoomInCamera::FixedUpdate() {
    if (!setLevelFinishedEffect) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // At speed 2.8, direction 1 and a step of 0.02 s, size 5 becomes 4.944; direction -1 would
    // widen the view.
    const float next = camera->orthographicSize - fadeSpeed * static_cast<float>(fadeDirection) * engine::Time::fixedDeltaTime();
    camera->orthographicSize = std::max(next, kSmallestSize);
}

void ZoomInCamera::Fields(engine::FieldVisitor& f) {
    f("fadeSpeed", fadeSpeed);
    f("fadeDirection", fadeDirection);
    f("setLevelFinishedEffect", setLevelFinishedEffect);
}

}  // namespace game
