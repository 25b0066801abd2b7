/*
 * Listens on the bus and turns messages into changes of its canvas group and of two animators.
 * Start registers the names, lifts the drop-down out of view and takes the group from its own
 * object; until then the group's handlers do nothing unless one was assigned. The payload of a
 * lock message decides its reach: none means follow the game state's flag, a text addresses one
 * panel by name, a bool sets the state directly.
 */
#include "game/ui/inactive_gui_manager.h"

#include "engine/core/game_object.h"
#include "engine/messages/notification_bus.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/button_events.h"

namespace game {

namespace {
constexpr const char* kHidden = "isHidden";
}

void InactiveGUIManager::Start() {
    for (const char* name : {"SetGUIfreeToClick", "SetGUIfreeToClickAndHide", "SetGUIFadeTo0", "SetGUIFadeTo1",
                             "ScrollMenu", "ScrollMenuToNormal"})
        engine::Bus().Register(this, name);
    if (contentPanel) {
        engine::RectTransform& rect = engine::RequireRectTransform(*contentPanel->gameObject());
        // A panel 400 high moves up by 400 + 250 = 650 from where the scene placed it.
        rect.SetAnchoredPosition(rect.anchoredPosition() + engine::Vec2{0, rect.size().y + kDropDownClearance});
    }
    canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    InitializeUI();
}

void InactiveGUIManager::InitializeUI() {
    if (!canvasGroup) return;
    canvasGroup->blocksRaycasts = GuiFreeToClick();
    canvasGroup->interactable = GuiFreeToClick();
}

bool InactiveGUIManager::NamesThisPanel(const std::string& name) const {
    return canvasGroup && canvasGroup->gameObject()->name() == name;
}

// A name or a bool changes only interactable; blocksRaycasts follows only with an empty payload,
// through InitializeUI.
void InactiveGUIManager::SetGUIfreeToClick(const engine::Notification& info) {
    if (!canvasGroup) return;
    if (info.data.isNone()) {
        InitializeUI();
    } else if (const std::string* name = info.data.asText()) {
        if (NamesThisPanel(*name)) canvasGroup->interactable = GuiFreeToClick();
    } else if (auto on = info.data.asBool()) {
        canvasGroup->interactable = *on;
    }
}

void InactiveGUIManager::SetGUIfreeToClickAndHide(const engine::Notification& info) {
    if (!canvasGroup) return;
    const std::string* name = info.data.asText();
    // Unlike in SetGUIfreeToClick, a matching name refreshes both switches here.
    if (info.data.isNone() || (name && NamesThisPanel(*name))) {
        InitializeUI();
    } else if (auto on = info.data.asBool()) {
        canvasGroup->blocksRaycasts = *on;
        canvasGroup->interactable = *on;
    }
    // Runs for every payload: a message that names another panel leaves the switches alone and
    // fades this one to match its present interactable.
    FadeTo(canvasGroup->interactable ? 1.0f : 0.0f);
}

void InactiveGUIManager::SetGUIFadeTo0() { FadeTo(0); }
void InactiveGUIManager::SetGUIFadeTo1() { FadeTo(1); }

void InactiveGUIManager::FadeTo(float alpha) {
    if (!canvasGroup) return;
    engine::CanvasGroup* group = canvasGroup.get();
    engine::Tweens().Float(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, kFadeSeconds);
}

void InactiveGUIManager::SetHidden(engine::Animator* animator, bool hidden) {
    if (!animator) return;
    // The animator may be disabled, and a disabled one would not play the move.
    animator->SetEnabled(true);
    animator->SetBool(kHidden, hidden);
}

void InactiveGUIManager::ScrollMenu() {
    if (!contentPanel) return;
    contentPanel->SetEnabled(true);
    // Read once, before either animator is changed, so that panel and image get the same new
    // value.
    const bool hidden = contentPanel->GetBool(kHidden);
    SetHidden(contentPanel.get(), !hidden);
    SetHidden(imageRotate.get(), !hidden);  // the image follows the panel, not its own value
}

void InactiveGUIManager::ScrollMenuToNormal() {
    // A panel already hidden is left as it is, but the lock below is posted either way.
    if (contentPanel && !contentPanel->GetBool(kHidden)) {
        SetHidden(contentPanel.get(), true);
        SetHidden(imageRotate.get(), true);
    }
    engine::Bus().Post(this, "SetGUIfreeToClick", engine::Value(false));
}

void InactiveGUIManager::Fields(engine::FieldVisitor& f) {
    f("canvasGroup", canvasGroup);
    f("contentPanel", contentPanel);
    f("imageRotate", imageRotate);
}

void InactiveGUIManager::Operations(engine::OperationTable<InactiveGUIManager>& ops) {
    ops("SetGUIfreeToClick", &InactiveGUIManager::SetGUIfreeToClick);
    ops("SetGUIfreeToClickAndHide", &InactiveGUIManager::SetGUIfreeToClickAndHide);
    ops("SetGUIFadeTo0", &InactiveGUIManager::SetGUIFadeTo0);
    ops("SetGUIFadeTo1", &InactiveGUIManager::SetGUIFadeTo1);
    ops("ScrollMenu", &InactiveGUIManager::ScrollMenu);
    ops("ScrollMenuToNormal", &InactiveGUIManager::ScrollMenuToNormal);
    ops("InitializeUI", &InactiveGUIManager::InitializeUI);
}

}  // namespace game
