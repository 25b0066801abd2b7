/*
 * Gives each group its creation index and finds the one group that speaks for a renderer.
 */
#include "engine/render/sorting_group.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace engine {

SortingGroup::SortingGroup() : creationIndex_(Renderer::NextCreationIndex()) {}

const SortingGroup* SortingGroup::Of(const Renderer& renderer) {
    const SortingGroup* outermost = nullptr;
    for (const Transform* t = &renderer.transform(); t; t = t->parent()) {
        const auto* group = t->gameObject()->GetComponent<SortingGroup>();
        // No break here: a later match sits higher up and replaces the nearer one, while disabled
        // groups are passed over.
        if (group && group->enabled()) outermost = group;
    }
    return outermost;
}

void SortingGroup::Fields(FieldVisitor& f) {
    f("sortingLayerName", sortingLayerName);
    f("sortingOrder", sortingOrder);
}

}  // namespace engine
