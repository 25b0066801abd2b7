/*
 * Each CheckTouches() call polls button 0 and takes one of two branches, chosen by whether the
 * pointer hits the object's own Graphic. The tests within a branch are independent, so one call
 * can run several hooks; only touch2Watch is kept, set while the button is held over the picture.
 */
#include "game/input/touch_logic_v2_mouse.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"

namespace game {

void TouchLogicV2_mouse::CheckTouches() {
    // Without a Graphic the object has no area of its own, so the input counts as anywhere.
    const engine::Graphic* picture = GetComponent<engine::Graphic>();
    if (picture && picture->Raycast(engine::Input::mousePosition().xy())) OnElement();
    else Anywhere();
}

void TouchLogicV2_mouse::OnElement() {
    engine::Log::Info("in mousePosition");
    if (engine::Input::GetMouseButton(0)) {
        OnTouchBegan();
        touch2Watch = currTouch;
    }
    if (engine::Input::GetMouseButtonUp(0)) OnTouchEnded();
    if (engine::Input::GetMouseButtonDown(0)) OnTouchMoved();
}

void TouchLogicV2_mouse::Anywhere() {
    if (engine::Input::GetMouseButtonDown(0)) OnTouchBeganAnywhere();
    if (engine::Input::GetMouseButtonUp(0)) OnTouchEndedAnywhere();
    if (engine::Input::GetMouseButton(0)) OnTouchMovedAnywhere();
}

void TouchLogicV2_mouse::OnTouchBegan() { engine::Log::Info(name() + " is not using OnTouchBegan"); }

void TouchLogicV2_mouse::OnTouchMovedAnywhere() {
    engine::Log::Info(name() + " is not using owerrided OnTouchMovedAnywhere");
}

}  // namespace game
