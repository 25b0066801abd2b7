// Settings for a whole branch of the interface: its opacity, whether its controls accept input,
// and whether it catches touches at all. Groups nest: alphas multiply, and a branch is
// interactable or catching only if every group above it says so, up to a group that ignores
// its parents.
#pragma once

#include "engine/core/component.h"

namespace engine {

class CanvasGroup final : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;  // false: touches pass through to whatever is below
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the groups on this object and above it add up to (enabled groups only).
    static State Effective(const GameObject& object);

    void Fields(FieldVisitor& f) override;
};

}  // namespace engine
