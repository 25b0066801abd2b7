/*
 * Start measures the allowed area once, OnPress sets touched, and Update then moves the object
 * until the first finger ends its touch. The movement is added to the current position, so the
 * object does not jump to the finger.
 */
#include "game/input/drag_object.h"

#include "engine/core/mathf.h"
#include "engine/input/input.h"
#include "engine/services/camera_fit.h"

namespace game {

void DragObject::Start() {
    // Replaces the default limits: a right edge at x = 5 gives 4.5, and Update allows -4.5 to 4.5
    // around the world origin.
    _horizontallimit = kInset * engine::CameraFit::WorldPoint(engine::CameraFit::Anchor::Right).x;
    _verticallimit = kInset * engine::CameraFit::WorldPoint(engine::CameraFit::Anchor::Top).y;
}

void DragObject::Update() {
    if (!touched || engine::Input::touchCount() < 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Moved) {
        engine::Vec3 p = transform().position();
        // At dragSpeed 0.1 a 12 pixel move adds 1.2 units; from x = 4 with limit 4.5 that makes
        // 5.2, held at 4.5.
        p.x = engine::Mathf::Clamp(p.x + touch.deltaPosition.x * dragSpeed, -_horizontallimit, _horizontallimit);
        p.y = engine::Mathf::Clamp(p.y + touch.deltaPosition.y * dragSpeed, -_verticallimit, _verticallimit);
        transform().SetPosition(p);
    } else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
        // A cancelled touch ends the drag too, so the object is not left stuck to the next finger.
        touched = false;
    }
}

void DragObject::Fields(engine::FieldVisitor& f) {
    f("_horizontallimit", _horizontallimit);
    f("_verticallimit", _verticallimit);
    f("dragSpeed", dragSpeed);
    f("touched", touched);
}

}  // namespace game
