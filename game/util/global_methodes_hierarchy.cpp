/*
 * Finds transforms or objects in one hierarchy by exact name, tag or name prefix. The name search
 * recurses by itself because it can stop at the first hit, while the two collecting searches hand
 * a visitor to Walk, which goes through the whole subtree. The starting node takes part in each
 * search, and a null start gives nullptr or an empty list.
 */
#include "engine/core/game_object.h"
#include "game/util/global_methodes_search.h"

namespace game::GlobalMethodes {

namespace {

// Pre-order walk of the transforms of a hierarchy, inactive ones included.
template <class F>
void Walk(engine::Transform& node, F& visit) {
    visit(node);
    for (engine::Transform* child : node.children()) Walk(*child, visit);
}

}  // namespace

engine::Transform* SearchHierarchyForTransformName(engine::Transform* current, const std::string& name) {
    if (!current) return nullptr;
    if (current->gameObject()->name() == name) return current;
    for (engine::Transform* child : current->children()) {
        // A hit is passed straight up through the recursion, so later siblings are not visited.
        if (engine::Transform* found = SearchHierarchyForTransformName(child, name)) return found;
    }
    return nullptr;
}

std::vector<engine::Transform*> GetTransformRecursiveByTag(engine::Transform* current,
                                                           const std::string& tagName) {
    std::vector<engine::Transform*> found;
    if (!current) return found;
    auto visit = [&](engine::Transform& t) {
        if (t.gameObject()->CompareTag(tagName)) found.push_back(&t);
    };
    Walk(*current, visit);
    return found;
}

std::vector<engine::GameObject*> GetGORecursiveByNamePrefix(engine::GameObject* current,
                                                            const std::string& name) {
    std::vector<engine::GameObject*> found;
    if (!current) return found;
    auto visit = [&](engine::Transform& t) {
        // Searching backwards from position 0 can match only at the very start of the name; an
        // empty prefix matches every object.
        if (t.gameObject()->name().rfind(name, 0) == 0) found.push_back(t.gameObject());
    };
    Walk(current->transform(), visit);
    return found;
}

}  // namespace game::GlobalMethodes
