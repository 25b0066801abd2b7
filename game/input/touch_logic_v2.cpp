/*
 * Goes through the current touches each frame and turns their phases into calls of the virtual
 * hooks. currTouch is static and so shared by all instances; it is set before a touch's hooks run,
 * which lets a hook ask which touch it serves.
 */
#include "game/input/touch_logic_v2.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"

#include <string>

namespace game {

void TouchLogicV2::Update() {
    const int count = engine::Input::touchCount();
    engine::Log::Info("Input.touches.Length: " + std::to_string(count));
    // With no touches currTouch is not reset and keeps the last index handled.
    if (count == 0) {
        OnNoTouches();
        return;
    }
    for (int i = 0; i < count; ++i) {
        currTouch = i;
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (OnOwnPicture(touch.position)) OnElement(i, touch.phase);
        Anywhere(touch.phase);
    }
}

bool TouchLogicV2::OnOwnPicture(engine::Vec2 screen) const {
    const engine::Graphic* picture = GetComponent<engine::Graphic>();
    // An object without a Graphic gets no element hooks at all, only those for touches anywhere.
    return picture && picture->Raycast(screen);
}

void TouchLogicV2::OnElement(int32_t index, engine::TouchPhase phase) {
    engine::Log::Info("guiTexture: inside");
    switch (phase) {
        case engine::TouchPhase::Began:
            engine::Log::Info("OnTouchBegan()");
            OnTouchBegan();
            // Set after the hook: inside OnTouchBegan touch2Watch still holds the earlier index,
            // and a value the hook stores there is overwritten. An override that needs the new
            // index reads currTouch.
            touch2Watch = index;
            break;
        case engine::TouchPhase::Ended:
            engine::Log::Info("OnTouchEnded()");
            OnTouchEnded();
            break;
        case engine::TouchPhase::Moved:
            engine::Log::Info("OnTouchMoved()");
            OnTouchMoved();
            break;
        // A stationary or canceled touch has no hook on the element.
        default:
            break;
    }
}

void TouchLogicV2::Anywhere(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            engine::Log::Info("OnTouchBeganAnywhere()");
            OnTouchBeganAnywhere();
            break;
        case engine::TouchPhase::Moved:
            OnTouchMovedAnywhere();
            break;
        case engine::TouchPhase::Stationary:
            OnTouchStayedAnywhere();
            break;
        case engine::TouchPhase::Ended:
            engine::Log::Info("OnTouchEndedAnywhere()");
            OnTouchEndedAnywhere();
            break;
        // Neither switch calls a hook for a canceled touch, so a component that follows a touch
        // must not count on an ending call.
        case engine::TouchPhase::Canceled:
            break;
    }
}

void TouchLogicV2::OnTouchBegan() { engine::Log::Info(name() + " is not using OnTouchBegan"); }

}  // namespace game
