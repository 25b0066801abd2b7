/*
 * Makes object trees in the current World by two routes with the same order of work: create the
 * objects and components, place the root, then write field values. Templates go through Build and
 * an ObjectBuilder, live objects through CopyLive and a Copier. Fields must come last because a
 * reference may name an object that is made later in the walk. Both routes keep a
 * World::AwakeDeferral open over all three steps. The public overloads only pick the route and say
 * whether the root is moved.
 */
#include "engine/data/instantiate.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/field_copy.h"
#include "engine/data/object_builder.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

GameObject* Build(const Prefab& prefab, Transform* parent, const Vec3* position, const float* rotation) {
    World& world = World::Current();
    GameObject* made = nullptr;
    {
        World::AwakeDeferral deferral(world);
        ObjectBuilder builder(world, prefab.roots(), RefScope::Template, prefab.file());
        made = builder.Create(prefab.root(), parent);
        // Placed after Create, which writes the template's own local values and would overwrite
        // anything set sooner. A null pointer keeps those values.
        if (position) made->transform().SetPosition(*position);
        if (rotation) made->transform().SetRotation(*rotation);
        builder.ApplyFields();
    }  // Awake of the new components runs here
    return made;
}

// Tells an unset field from a failed load by the path: an empty path means nothing was assigned,
// any other path is named in the log.
bool Present(const AssetRef<Prefab>& prefab) {
    if (prefab) return true;
    Log::Error(prefab.path().empty() ? std::string("Instantiate was given no template")
                                     : "Instantiate: the template " + prefab.path() + " did not load");
    return false;
}

class Copier {
public:
    // Copies one object and then its children, parents first, so each child has a copied parent to
    // attach to. Field values are left for CopyAllFields.
    GameObject* Copy(GameObject& original, Transform* parent) {
        // Take the child list first: the copy may be made under the original itself.
        const std::vector<Transform*> children = original.transform().children();
        World& world = World::Current();
        GameObject* copy = world.CreateObject(original.name(), parent);
        copy->SetTag(original.tag());
        copy->SetLayer(original.layer());
        Transform& from = original.transform();
        copy->transform().SetLocalPosition(from.localPosition());
        copy->transform().SetLocalRotation(from.localRotation());
        copy->transform().SetLocalScale(from.localScale());
        copy->SetActive(original.activeSelf());
        // The remap in CopyAllFields depends on this entry; an object left out would keep
        // references to it pointing at the original.
        copies_[&original] = copy;
        for (auto& c : original.components()) {
            const ComponentType& type = c->GetType();
            Component* made = type.create ? copy->AddComponent(type) : nullptr;
            // A component that cannot be made is skipped with a warning and gets no pair, so the
            // rest of the object is still copied.
            if (!made) {
                Log::Warning("Instantiate cannot copy a " + type.name + " (it has no default constructor)");
                continue;
            }
            made->SetEnabled(c->enabled());
            pairs_.emplace_back(c.get(), made);
        }
        for (Transform* child : children) Copy(*child->gameObject(), &copy->transform());
        return copy;
    }

    // Call once, after Copy has returned for the whole tree. If A has a child B and a component
    // refers to B, the lookup gives B's copy; an object C outside the tree is not in the map and
    // is returned as it is.
    void CopyAllFields() {
        const RefRemap remap = [this](GameObject* target) {
            auto it = copies_.find(target);
            return it == copies_.end() ? target : it->second;
        };
        for (auto& [from, to] : pairs_) CopyFields(*from, *to, remap);
    }

private:
    std::unordered_map<GameObject*, GameObject*> copies_;
    std::vector<std::pair<Component*, Component*>> pairs_;
};

GameObject* CopyLive(GameObject* original, Transform* parent, const Vec3* position, const float* rotation) {
    if (!original) {
        Log::Error("Instantiate was given no object to copy");
        return nullptr;
    }
    GameObject* made = nullptr;
    {
        World::AwakeDeferral deferral(World::Current());
        Copier copier;
        // The original's own parent is not consulted: the copy goes under `parent`, with the
        // original's local transform.
        made = copier.Copy(*original, parent);
        if (position) made->transform().SetPosition(*position);
        if (rotation) made->transform().SetRotation(*rotation);
        copier.CopyAllFields();
    }
    return made;
}

}  // namespace

// The parameters are this call's own copies, so their addresses stay valid until Build returns.
GameObject* Instantiate(const Prefab& prefab, Vec3 position, float rotationZ, Transform* parent) {
    return Build(prefab, parent, &position, &rotationZ);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return Build(prefab, parent, nullptr, nullptr); }

GameObject* Instantiate(const AssetRef<Prefab>& prefab, Vec3 position, float rotationZ, Transform* parent) {
    // Present runs first, so the reference is dereferenced only when it holds a template.
    return Present(prefab) ? Instantiate(*prefab.get(), position, rotationZ, parent) : nullptr;
}

GameObject* Instantiate(const AssetRef<Prefab>& prefab, Transform* parent) {
    return Present(prefab) ? Instantiate(*prefab.get(), parent) : nullptr;
}

GameObject* Instantiate(GameObject* original, Vec3 position, float rotationZ, Transform* parent) {
    return CopyLive(original, parent, &position, &rotationZ);
}

GameObject* Instantiate(GameObject* original, Transform* parent) { return CopyLive(original, parent, nullptr, nullptr); }

}  // namespace engine
