/*
 * Takes a JSON snapshot of one object from its components and direct children. Whatever is already
 * marked for destruction is left out of both lists, while disabled components and inactive
 * children stay in.
 */
#include "engine/automation/object_description.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/json_fields.h"
#include "engine/messages/object_lookup.h"

namespace engine {

nlohmann::json DescribeObject(GameObject& object) {
    const World& world = World::Current();
    const Vec3 p = object.transform().position();
    nlohmann::json components = nlohmann::json::array();
    for (auto& c : object.components()) {
        if (c->destroyPending()) continue;
        components.push_back({{"type", c->typeName()}, {"enabled", c->enabled()}, {"fields", DumpFields(*c)}});
    }
    nlohmann::json children = nlohmann::json::array();
    for (Transform* child : object.transform().children()) {
        // Children are written as paths, not nested descriptions, so the answer stays one level
        // deep however large the hierarchy is.
        if (!child->gameObject()->destroyPending()) children.push_back(UniquePath(world, *child->gameObject()));
    }
    // `active` also depends on the parents, so it can be false while `activeSelf` is true.
    return {{"name", object.name()},
            {"path", UniquePath(world, object)},
            {"active", object.activeInHierarchy()},
            {"activeSelf", object.activeSelf()},
            {"tag", object.tag()},
            {"layer", object.layer()},
            {"position", {p.x, p.y, p.z}},
            {"components", components},
            {"children", children}};
}

}  // namespace engine
