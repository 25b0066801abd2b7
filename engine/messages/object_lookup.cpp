#include "engine/messages/object_lookup.h"

#include "engine/core/world.h"

namespace engine {
namespace {

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = path[0] == '/' ? 1 : 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

GameObject* ChildNamed(const GameObject& parent, const std::string& name) {
    for (Transform* child : parent.transform().children())
        if (child->gameObject()->name() == name && !child->gameObject()->destroyPending()) return child->gameObject();
    return nullptr;
}

GameObject* FindByPathIncludingInactive(const World& world, const std::string& path) {
    const auto parts = Split(path);
    for (GameObject* root : world.roots()) {
        if (root->name() != parts[0] || root->destroyPending()) continue;
        GameObject* at = root;
        for (size_t i = 1; at && i < parts.size(); ++i) at = ChildNamed(*at, parts[i]);
        if (at) return at;
    }
    return nullptr;
}

}  // namespace

GameObject* FindObjectForCommand(const World& world, const std::string& path, bool includeInactive) {
    if (path.empty()) return nullptr;
    if (GameObject* active = world.Find(path)) return active;
    if (!includeInactive) return nullptr;
    if (path.find('/') != std::string::npos) return FindByPathIncludingInactive(world, path);
    return world.FindFirst([&](GameObject& o) { return o.name() == path; }, true);
}

Component* FindComponentByTypeName(const GameObject& object, const std::string& type) {
    for (auto& c : object.components())
        if (c->typeName() == type && !c->destroyPending()) return c.get();
    return nullptr;
}

std::vector<GameObject*> ActiveObjects(const World& world) {
    std::vector<GameObject*> out;
    world.FindFirst([&](GameObject& o) {
        out.push_back(&o);
        return false;
    });
    return out;
}

}  // namespace engine
