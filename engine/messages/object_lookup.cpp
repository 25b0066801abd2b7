/*
 * Resolves command paths to objects and builds paths that lead back to them. FindObjectForCommand
 * tries the indexed form if the path holds a '#', then the world's active lookup, then, if
 * allowed, inactive objects. UniquePath numbers siblings of one name by the rule IndexedSibling
 * reads; both pass over objects waiting to be destroyed, so the two must change together.
 */
#include "engine/messages/object_lookup.h"

#include "engine/core/world.h"

#include <cctype>

namespace engine {
namespace {

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    // A leading slash is skipped, so /A/B gives A and B. The result holds at least one part, which
    // lets callers read parts[0]; a trailing slash adds an empty last part.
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
        // Several roots may share the name; one that lacks the rest of the path gives way to the
        // next.
        if (root->name() != parts[0] || root->destroyPending()) continue;
        GameObject* at = root;
        for (size_t i = 1; at && i < parts.size(); ++i) at = ChildNamed(*at, parts[i]);
        if (at) return at;
    }
    return nullptr;
}


// The objects a path segment chooses among: the world's roots, or the children of `parent`.
std::vector<GameObject*> SiblingsOf(const World& world, const GameObject* parent) {
    if (!parent) return world.roots();
    std::vector<GameObject*> out;
    for (Transform* child : parent->transform().children()) out.push_back(child->gameObject());
    return out;
}

// "Name#2" is the third of the siblings called "Name" (counting from 0, so "Name#0" is "Name").
// A sibling literally called "Name#2" wins over the index.
GameObject* IndexedSibling(const std::vector<GameObject*>& siblings, const std::string& segment) {
    for (GameObject* o : siblings)
        if (o->name() == segment && !o->destroyPending()) return o;
    const size_t hash = segment.rfind('#');
    // At most six digits may follow the '#', so std::stoi below cannot overflow.
    if (hash == std::string::npos || hash + 1 == segment.size() || segment.size() - hash > 7) return nullptr;
    for (size_t i = hash + 1; i < segment.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(segment[i]))) return nullptr;
    const std::string name = segment.substr(0, hash);
    int index = std::stoi(segment.substr(hash + 1));
    for (GameObject* o : siblings) {
        if (o->name() != name || o->destroyPending()) continue;
        // For Name#2 the index falls from 2 to 0 over the first two matches, and the third is
        // returned.
        if (index-- == 0) return o;
    }
    return nullptr;
}

GameObject* FindByIndexedPath(const World& world, const std::string& path, bool includeInactive) {
    GameObject* at = nullptr;
    for (const std::string& segment : Split(path)) {
        // On the first round `at` is null, which makes SiblingsOf give the roots.
        at = IndexedSibling(SiblingsOf(world, at), segment);
        if (!at) return nullptr;
    }
    // Inactive objects along the way do not stop the walk; only the object it ends at is tested.
    return at && (includeInactive || at->activeInHierarchy()) ? at : nullptr;
}

}  // namespace

std::string UniquePath(const World& world, const GameObject& object) {
    std::string path;
    for (const GameObject* o = &object; o; o = o->parent()) {
        int index = 0;
        for (GameObject* sibling : SiblingsOf(world, o->parent())) {
            if (sibling == o) break;
            // Only earlier siblings count, so the third AnswerBalloon gets #2 and the first gets
            // no suffix.
            if (sibling->name() == o->name() && !sibling->destroyPending()) ++index;
        }
        const std::string segment = index == 0 ? o->name() : o->name() + "#" + std::to_string(index);
        path = path.empty() ? segment : segment + "/" + path;
    }
    return path;
}

GameObject* FindObjectForCommand(const World& world, const std::string& path, bool includeInactive) {
    if (path.empty()) return nullptr;
    // A miss here is not final: the lookups below still try the path as written.
    if (path.find('#') != std::string::npos)
        if (GameObject* indexed = FindByIndexedPath(world, path, includeInactive)) return indexed;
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
        // Accepts no object, so the search serves as a walk that runs on to the end.
        return false;
    });
    return out;
}

}  // namespace engine
