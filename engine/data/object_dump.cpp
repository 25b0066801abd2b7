/*
 * Turns live objects into JSON by walking the transform hierarchy: DumpObject writes an object's
 * own values, then its components, then calls itself for each child. DumpScene does this for each
 * root and wraps the list under one key.
 */
#include "engine/data/object_dump.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/json_fields.h"

namespace engine {

using nlohmann::json;

json DumpObject(GameObject& object) {
    const Transform& t = object.transform();
    const Vec3 p = t.localPosition(), s = t.localScale();
    json out = {{"name", object.name()},
                {"tag", object.tag()},
                {"layer", object.layer()},
                {"active", object.activeSelf()},
                {"transform",
                 {{"position", {FloatJson(p.x), FloatJson(p.y), FloatJson(p.z)}},
                  {"rotation", FloatJson(t.localRotation())},
                  {"scale", {FloatJson(s.x), FloatJson(s.y), FloatJson(s.z)}}}}};
    json components = json::array();
    for (auto& c : object.components()) {
        json entry = {{"type", c->typeName()}, {"fields", DumpFields(*c)}};
        // Written only when false: a missing "enabled" reads as true, so enabled components stay
        // short.
        if (!c->enabled()) entry["enabled"] = false;
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    json children = json::array();
    for (Transform* child : t.children()) children.push_back(DumpObject(*child->gameObject()));
    out["children"] = std::move(children);
    return out;
}

json DumpScene(const std::vector<GameObject*>& roots) {
    json objects = json::array();
    for (GameObject* root : roots) objects.push_back(DumpObject(*root));
    // The inner pair starts with a string, so the library builds an object with one key here, not
    // an array.
    return {{"objects", std::move(objects)}};
}

}  // namespace engine
