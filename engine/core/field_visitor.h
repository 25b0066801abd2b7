// One Fields(FieldVisitor&) per component names its bound fields. The same list loads a component
// from scene data, dumps it for `query`, sets one field for `set` and copies it for Instantiate.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A field that refers to a scene object: a GameObject, its Transform or one of its components.
class RefField {
public:
    virtual ~RefField() = default;
    virtual GameObject* target() const = 0;
    virtual void SetTarget(GameObject* object) = 0;
};

// A field that refers to an asset by its path under the assets folder.
class AssetField {
public:
    virtual ~AssetField() = default;
    virtual const std::string& path() const = 0;
    virtual void SetPath(const std::string& path) = 0;
    // "prefab" for templates (written {"prefab": path}); empty for plain assets (written as the path).
    virtual const char* jsonKey() const { return ""; }
    // The loaded asset itself, so that a copy of a component shares it even when it was set
    // in code without a path.
    virtual std::shared_ptr<void> asset() const { return nullptr; }
    virtual void SetAsset(std::shared_ptr<void> asset, const std::string& path) {
        (void)asset;
        SetPath(path);
    }
};

class FieldVisitor;

class ListField {
public:
    virtual ~ListField() = default;
    virtual size_t size() const = 0;
    virtual void resize(size_t n) = 0;
    virtual void VisitElement(FieldVisitor& visitor, size_t index) = 0;
};

// A nested record with its own Fields() (for instance a placement record on a component).
class StructField {
public:
    virtual ~StructField() = default;
    virtual void VisitFields(FieldVisitor& visitor) = 0;
};

template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(const char* name, int32_t& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vec2& v) = 0;
    virtual void Field(const char* name, Vec3& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    virtual void Field(const char* name, RefField& v) = 0;
    virtual void Field(const char* name, AssetField& v) = 0;
    virtual void Field(const char* name, ListField& v) = 0;
    virtual void Field(const char* name, StructField& v) = 0;
    // A field that is shown but never taken from data: a component calls this when the data
    // gave it a value it did not keep, so that loading or a control client's `set` fails with
    // `why` instead of reporting success. Only readers care.
    virtual void Refuse(const char* name, const std::string& why) {
        (void)name;
        (void)why;
    }

    void operator()(const char* name, int32_t& v) { Field(name, v); }
    void operator()(const char* name, float& v) { Field(name, v); }
    void operator()(const char* name, bool& v) { Field(name, v); }
    void operator()(const char* name, std::string& v) { Field(name, v); }
    void operator()(const char* name, Vec2& v) { Field(name, v); }
    void operator()(const char* name, Vec3& v) { Field(name, v); }
    void operator()(const char* name, Color& v) { Field(name, v); }

    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* name, E& v) {
        auto i = static_cast<int32_t>(v);
        Field(name, i);
        v = static_cast<E>(i);
    }

    template <class T>
    void operator()(const char* name, Ref<T>& ref);

    template <class T>
        requires requires(T& t) { t.assetField(); }
    void operator()(const char* name, T& asset) {
        auto field = asset.assetField();
        Field(name, field);
    }

    template <class T>
        requires HasFields<T>
    void operator()(const char* name, T& record);

    template <class T>
    void operator()(const char* name, std::vector<T>& list);
};

// ---- adapters -------------------------------------------------------------------------------

namespace detail {
GameObject* OwnerOf(const Object* object);  // the GameObject of a component or transform
Transform* TransformOf(GameObject* object);
template <class T>
T* FindComponentOn(GameObject* object);  // defined in game_object.h

template <class T>
class RefFieldOf final : public RefField {
public:
    explicit RefFieldOf(Ref<T>& ref) : ref_(ref) {}
    GameObject* target() const override {
        if constexpr (std::is_same_v<T, GameObject>) return ref_.get();
        else return ref_ ? OwnerOf(ref_.get()) : nullptr;
    }
    void SetTarget(GameObject* object) override {
        if constexpr (std::is_same_v<T, GameObject>) ref_ = object;
        else if constexpr (std::is_same_v<T, Transform>) ref_ = object ? TransformOf(object) : nullptr;
        else ref_ = object ? FindComponentOn<T>(object) : nullptr;
    }

private:
    Ref<T>& ref_;
};

template <class T>
class ListFieldOf final : public ListField {
public:
    explicit ListFieldOf(std::vector<T>& list) : list_(list) {}
    size_t size() const override { return list_.size(); }
    void resize(size_t n) override { list_.resize(n); }
    void VisitElement(FieldVisitor& visitor, size_t index) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = list_[index];
            visitor("", b);
            list_[index] = b;
        } else {
            visitor("", list_[index]);
        }
    }

private:
    std::vector<T>& list_;
};

template <class T>
class StructFieldOf final : public StructField {
public:
    explicit StructFieldOf(T& record) : record_(record) {}
    void VisitFields(FieldVisitor& visitor) override { record_.Fields(visitor); }

private:
    T& record_;
};
}  // namespace detail

template <class T>
void FieldVisitor::operator()(const char* name, Ref<T>& ref) {
    detail::RefFieldOf<T> field(ref);
    Field(name, field);
}

template <class T>
    requires HasFields<T>
void FieldVisitor::operator()(const char* name, T& record) {
    detail::StructFieldOf<T> field(record);
    Field(name, field);
}

template <class T>
void FieldVisitor::operator()(const char* name, std::vector<T>& list) {
    detail::ListFieldOf<T> field(list);
    Field(name, field);
}

}  // namespace engine
