// A scene object: name, tag, layer, active flag, a transform in the hierarchy, and components.
// The world owns every game object; create them through World or Instantiate.
#pragma once

#include "engine/core/object.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
struct ComponentType;

// Owns its components, while each attached component points back through a plain owner_ pointer.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const;
    // "Root/Child/Leaf": the names from the root down.
    std::string path() const;
    // A descendant by relative path, or nullptr.
    GameObject* Find(std::string_view path) const;

    // Marked objects survive a scene replacing the one they belong to.
    bool survivesSceneLoad() const { return survivesSceneLoad_; }
    int sceneHandle() const { return sceneHandle_; }

    // ---- components ----
    template <class T>
    T* AddComponent();
    Component* AddComponent(const ComponentType& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const;
    // Compares the exact type name, so unlike the template form it does not find a derived type by
    // its base.
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class World;
    friend class Transform;
    // Takes ownership; the returned pointer is only borrowed from components_.
    Component* Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    // Walks parent before children. When f returns false the walk skips that object's children but
    // still goes on to its siblings.
    template <class F>
    void VisitSubtree(bool includeInactive, F&& f) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached result of activeSelf_ here and on the ancestors, so reading it needs no walk up the
    // tree. RefreshActiveInHierarchy must run whenever either input changes.
    bool activeInHierarchy_ = true;
    bool survivesSceneLoad_ = false;
    int sceneHandle_ = 0;
    Transform transform_;
    // Kept in the order added, which is also the order lookups search, so the earliest match wins.
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/component.h"

namespace engine {

template <class T>
T* GameObject::AddComponent() {
    // Attach returns the same pointer it was given, here a T, so the static_cast needs no check.
    return static_cast<T*>(Attach(std::unique_ptr<Component>(new T())));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_) {
        // dynamic_cast also matches classes derived from T, so asking for a base type finds a
        // subclass.
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class F>
void GameObject::VisitSubtree(bool includeInactive, F&& f) const {
    // Cutting off the whole subtree here loses no active object, since everything below an
    // inactive object is inactive too.
    if (!includeInactive && !activeInHierarchy_) return;
    if (!f(*this)) return;
    // f is passed on by name and not forwarded, so one callable with its captured state serves the
    // whole walk.
    for (Transform* child : transform_.children()) child->gameObject()->VisitSubtree(includeInactive, f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](const GameObject& o) {
        // A hit stops the descent but not the visits to later siblings. If A holds B and C and B
        // matches, C is still visited, and this test keeps B's result from being overwritten.
        if (!found) found = o.GetComponent<T>();
        return !found;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitSubtree(includeInactive, [&](const GameObject& o) {
        for (T* t : o.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // The active flag is not looked at, so inactive ancestors are searched as well.
    for (const GameObject* o = this; o; o = o->parent()) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    // owner_ is used unchecked here and in transform() and name(). Attach sets it after the
    // component is constructed, so a component's constructor is too early to call them.
    return owner_->GetComponent<T>();
}

inline Transform& Component::transform() const { return owner_->transform(); }
inline const std::string& Component::name() const { return owner_->name(); }
// A null owner_ reads as inactive here instead of being dereferenced.
inline bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

namespace detail {
template <class T>
T* FindComponentOn(GameObject* object) {
    // The object must not be null.
    return object->GetComponent<T>();
}
}  // namespace detail

}  // namespace engine
