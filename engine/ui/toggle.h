// A switch that a click turns on or off. In a group, turning one on turns the others off (their
// "off" fires first, then this one's "on"), and a group that does not allow all off keeps the
// last one on when it is clicked again.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ToggleGroup;

class Toggle final : public Selectable {
    ENGINE_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;  // the check mark: shown while on
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // fires onValueChanged when the state changes
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEvent& e) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Fields(FieldVisitor& f) override;
    static void Operations(OperationTable<Toggle>& ops);

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
    Ref<ToggleGroup> registeredWith_;
};

}  // namespace engine
