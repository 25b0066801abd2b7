#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"

namespace engine {

CanvasGroup::State CanvasGroup::Effective(const GameObject& object) {
    State state;
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            state.alpha *= Mathf::Clamp01(g->alpha);
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return state;
}

void CanvasGroup::Fields(FieldVisitor& f) {
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
    f("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine
