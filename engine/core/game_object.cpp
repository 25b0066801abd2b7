/*
 * Keeps a scene object's place in the tree, its active state and its components working together.
 * Lookups go through the Transform tree. SetActive and OnParentChanged refresh the cached
 * activeInHierarchy_ over the whole subtree before they tell the world of a change, so the world
 * sees settled values. Both AddComponent forms end in Attach.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at their object.
    components_.clear();
}

GameObject* GameObject::parent() const {
    Transform* p = transform_.parent();
    return p ? p->gameObject() : nullptr;
}

std::string GameObject::path() const {
    std::string p = name_;
    // Builds from the leaf upwards: "Leaf", then "Child/Leaf", then "Root/Child/Leaf".
    for (const GameObject* o = parent(); o; o = o->parent()) p = o->name_ + "/" + p;
    return p;
}

GameObject* GameObject::Find(std::string_view path) const {
    Transform* t = transform_.Find(path);
    return t ? t->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool parentActive = !parent() || parent()->activeInHierarchy();
    const bool now = active && parentActive;
    // Under an inactive parent the object stays inactive whatever its own flag says, so nothing is
    // passed down or announced.
    if (now == activeInHierarchy_) return;
    RefreshActiveInHierarchy();
    if (World* world = World::CurrentOrNull()) world->OnActivationChanged(*this, now);
}

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* p = parent();
    // Reads the parent's cached flag, so a parent must be refreshed before its children; the
    // recursion below keeps that order.
    activeInHierarchy_ = activeSelf_ && (!p || p->activeInHierarchy_);
    for (Transform* child : transform_.children()) child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
    const bool was = activeInHierarchy_;
    RefreshActiveInHierarchy();
    World* world = World::CurrentOrNull();
    if (!world) return;
    world->OnParentChanged(*this);
    if (was != activeInHierarchy_) world->OnActivationChanged(*this, activeInHierarchy_);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner and the list entry are set before the world hears of the component.
    c->owner_ = this;
    components_.push_back(std::move(component));
    World::Current().RegisterComponent(*c);
    return c;
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) return nullptr;
    return Attach(type.create());
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (auto& c : components_) {
        if (c->typeName() == typeName) return c.get();
    }
    return nullptr;
}

namespace detail {
// A component or transform gives its owner, a game object gives itself, and null or another kind
// of object gives nullptr.
GameObject* OwnerOf(const Object* object) {
    if (auto* c = dynamic_cast<const Component*>(object)) return c->gameObject();
    if (auto* t = dynamic_cast<const Transform*>(object)) return t->gameObject();
    if (auto* g = dynamic_cast<const GameObject*>(object)) return const_cast<GameObject*>(g);
    return nullptr;
}
Transform* TransformOf(GameObject* object) { return &object->transform(); }
}  // namespace detail

}  // namespace engine
