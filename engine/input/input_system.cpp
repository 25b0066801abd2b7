/*
 * Turns the touches of each frame into press, drag, release and click calls. OnFrameStart updates
 * Input and then routes each touch. Pick chooses the target at the press, and the record kept in
 * presses_ ties later moves and the release to that target wherever the pointer goes. Presses
 * whose touch is gone are ended last.
 */
#include "engine/input/input_system.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace engine {
namespace {

PointerHandler* HandlerOf(const Ref<Component>& control) {
    // Asked again before each round of calls, since the control may have gone or been disabled
    // since the press; null then skips the handler.
    Component* c = control.get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

PointerEvent EventFor(int pointerId, Vec2 pressPosition, const Touch* touch) {
    PointerEvent e;
    e.pointerId = pointerId;
    e.pressPosition = pressPosition;
    e.position = touch ? touch->position : pressPosition;
    e.delta = touch ? touch->deltaPosition : Vec2();
    return e;
}

// OnPress / OnRelease on every enabled component of the object; components added meanwhile wait.
template <class F>
void ForEachComponent(GameObject& object, F&& call) {
    // A copied list of refs, because a call may change the object's components; each is checked
    // again before its turn.
    std::vector<Ref<Component>> components;
    for (const auto& c : object.components()) components.emplace_back(c.get());
    for (const Ref<Component>& ref : components) {
        Component* c = ref.get();
        if (c && c->enabled()) call(*c);
    }
}

}  // namespace

void InputSystem::OnFrameStart() {
    synthetic_.Step(Time::unscaledDeltaTime());
    Input::BeginFrame();
    RoutePresses();
}

std::optional<double> InputSystem::SecondsUntilDue() const {
    // Queued events are tested first, so they give 0 even while a pointer or key is held.
    if (Input::HasQueuedEvents()) return 0.0;
    if (synthetic_.busy() || !presses_.empty() || Input::AnythingHeld()) return std::nullopt;
    return kNeverDue;
}

InputSystem::PressTarget InputSystem::Pick(Vec2 screen) {
    PressTarget target;
    // The interface is asked first and hides the world behind it: a hit there returns before
    // PickWorldObject.
    if (UiSystem* ui = World::Current().FindSystem<UiSystem>()) {
        const UiSystem::Hit hit = ui->Raycast(screen);
        if (hit) {
            target.object = hit.target;
            target.control = dynamic_cast<Component*>(hit.handler);
            target.onInterface = true;
            return target;
        }
    }
    target.object = PickWorldObject(screen);
    return target;
}

GameObject* InputSystem::PressedObject(int pointerId) const {
    for (const Press& p : presses_) {
        if (p.pointerId == pointerId) return p.target.get();
    }
    return nullptr;
}

void InputSystem::RoutePresses() {
    for (const Touch& touch : Input::touches()) {
        auto press = std::find_if(presses_.begin(), presses_.end(),
                                  [&](const Press& p) { return p.pointerId == touch.fingerId; });
        if (touch.phase == TouchPhase::Began && press == presses_.end()) {
            Begin(touch);
        } else if (press != presses_.end() && touch.phase == TouchPhase::Moved) {
            Drag(*press, touch);
        } else if (press != presses_.end() && (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)) {
            // Copied and erased before End, so PressedObject no longer finds the press during the
            // release calls and changes to presses_ cannot touch the copy.
            Press ended = *press;
            presses_.erase(press);
            End(ended, &touch);
        }
    }
    ReleaseVanished();
}

void InputSystem::Begin(const Touch& touch) {
    const PressTarget target = Pick(touch.position);
    // A press on nothing keeps no record, so later moves and the release of that pointer are
    // ignored too.
    if (!target) return;
    Press press;
    press.pointerId = touch.fingerId;
    press.target = target.object;
    press.control = target.control;
    press.onInterface = target.onInterface;
    press.pressPosition = touch.position;
    // Stored before the calls below, so PressedObject already names the target inside them.
    presses_.push_back(press);
    if (PointerHandler* handler = HandlerOf(press.control))
        handler->OnPointerDown(EventFor(press.pointerId, press.pressPosition, &touch));
    if (GameObject* object = press.target.get()) ForEachComponent(*object, [](Component& c) { c.OnPress(); });
}

void InputSystem::Drag(Press& press, const Touch& touch) {
    if (PointerHandler* handler = HandlerOf(press.control))
        handler->OnDrag(EventFor(press.pointerId, press.pressPosition, &touch));
}

void InputSystem::End(Press& press, const Touch* touch) {
    const PointerEvent e = EventFor(press.pointerId, press.pressPosition, touch);
    if (PointerHandler* handler = HandlerOf(press.control)) {
        handler->OnPointerUp(e);
        // A click is a release over the same control; a cancelled touch never clicks.
        const bool released = touch && touch->phase == TouchPhase::Ended;
        // Pick runs again at the release point: pressing a button and letting go beside it gives
        // OnPointerUp but no click.
        if (released && press.onInterface && Pick(e.position).control == press.control.get()) handler->OnPointerClick(e);
    }
    if (GameObject* object = press.target.get()) ForEachComponent(*object, [](Component& c) { c.OnRelease(); });
}

// A pointer that disappeared without an end (input was reset) still releases what it pressed.
void InputSystem::ReleaseVanished() {
    // Gathered first and ended after the loop, so the calls made by End cannot disturb the
    // iteration. With no touch, the event falls back to the press position and no click follows.
    std::vector<Press> vanished;
    for (auto it = presses_.begin(); it != presses_.end();) {
        if (Input::FindTouch(it->pointerId)) {
            ++it;
        } else {
            vanished.push_back(*it);
            it = presses_.erase(it);
        }
    }
    for (Press& p : vanished) End(p, nullptr);
}

InputSystem& InstallInput() { return World::Current().System<InputSystem>(); }

}  // namespace engine
