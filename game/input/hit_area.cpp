#include "game/input/hit_area.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/messages/notification_bus.h"
#include "engine/render/camera.h"

namespace game {

namespace {

bool WorldPointUnder(engine::Vec2 screen, engine::Vec3& out) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    out = camera->ScreenToWorldPoint(engine::Vec3(screen));
    out.z = 0;
    return true;
}

}  // namespace

void HitArea::OnPress() {
    engine::Log::Info("HitArea " + gameObject()->path() + " pressed");
    TakePressedPoint();
    LounchPen();
}

// The first finger also drives the mouse, so a second finger landing with it would read as a
// mouse press: with more than one finger down the point is kept, whatever the mouse says.
void HitArea::TakePressedPoint() {
    const int fingers = engine::Input::touchCount();
    if (fingers > 1) return;
    if (engine::Input::GetMouseButtonDown(0)) WorldPointUnder(engine::Input::mousePosition().xy(), pos);
    else if (fingers == 1) WorldPointUnder(engine::Input::GetTouch(0).position, pos);
}

void HitArea::LounchPen() { engine::Bus().Post(this, "MonsterLaunchTint", engine::Value(pos)); }

void HitArea::Update() {
    if (timerElement > 0) {
        timerElement = engine::Mathf::Clamp(timerElement - engine::Time::deltaTime(), 0.0f, kMaxTimer);
        return;
    }
    if (!activatedTransform) return;
    engine::GameObject* marked = activatedTransform->gameObject();
    if (!marked->activeSelf()) return;
    marked->SetActive(false);
    activatedTransform = nullptr;
}

void HitArea::Fields(engine::FieldVisitor& f) {
    f("pos", pos);
    f("timerElement", timerElement);
    f("activatedTransform", activatedTransform);
}

}  // namespace game
