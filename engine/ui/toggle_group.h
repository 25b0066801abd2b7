// Keeps a set of toggles to at most one on and, unless allowSwitchOff, exactly one on: when it
// starts (and whenever a toggle joins or leaves) it turns on the first toggle if none is on, and
// keeps only the first of several that are on.
#pragma once

#include "engine/core/component.h"

#include <vector>

namespace engine {

class Toggle;

class ToggleGroup final : public Component {
    ENGINE_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;

    // In the order they joined.
    std::vector<Toggle*> toggles() const;
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();

    void Start() override;
    void Fields(FieldVisitor& f) override;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle);
    void EnsureValidState();

    std::vector<Ref<Toggle>> toggles_;
    bool started_ = false;
};

}  // namespace engine
