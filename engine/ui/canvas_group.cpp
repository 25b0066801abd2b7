/*
 * Works out how a branch of the interface is dimmed and blocked by climbing from an object through
 * its parents and folding each enabled group into one state.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"

namespace engine {

CanvasGroup::State CanvasGroup::Effective(const GameObject& object) {
    State state;
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        // Every button asks this every frame: no list is made.
        for (const auto& c : o->components()) {
            const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            // Each alpha is clamped before multiplying, so 0.5 under 0.5 gives 0.25 and a stored
            // 1.5 counts as 1.
            state.alpha *= Mathf::Clamp01(g->alpha);
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            // The flag is acted on only after the whole object is scanned, so other groups on it
            // still count.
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
