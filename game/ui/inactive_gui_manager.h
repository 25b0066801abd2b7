// An interface panel that the game locks, fades and drops down by message: it follows the game
// state's interface flag, fades its canvas group in and out, and slides a drop-down content
// panel in and out through the "isHidden" parameter of two animators (the panel and an image
// that turns with it).
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/messages/notification.h"
#include "engine/ui/canvas_group.h"

namespace game {

class InactiveGUIManager final : public engine::Component {
    ENGINE_COMPONENT(InactiveGUIManager)
public:
    static constexpr float kFadeSeconds = 0.25f;
    // The drop-down starts this far above its resting place, beyond its own height.
    static constexpr float kDropDownClearance = 250;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Animator> contentPanel;
    engine::Ref<engine::Animator> imageRotate;

    void SetGUIfreeToClick(const engine::Notification& info);
    void SetGUIfreeToClickAndHide(const engine::Notification& info);
    void SetGUIFadeTo0();
    void SetGUIFadeTo1();
    void ScrollMenu();
    void ScrollMenuToNormal();
    void InitializeUI();

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<InactiveGUIManager>& ops);

private:
    bool NamesThisPanel(const std::string& name) const;
    void FadeTo(float alpha);
    static void SetHidden(engine::Animator* animator, bool hidden);
};

}  // namespace game
