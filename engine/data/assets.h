// Assets by path under the assets folder. Each asset kind registers a loader once (the render,
// audio and animation modules do); loaded assets are cached by path. A failed load logs once,
// names the file, and hands back whatever placeholder the loader makes (or nothing).
#pragma once

#include "engine/core/field_visitor.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Assets {
public:
    // The assets folder (from --assets, or found next to the binary).
    static void SetRoot(std::string root);
    static const std::string& root();
    static std::string FullPath(const std::string& path);  // root + "/" + path, unless absolute
    // Whether an asset path names something inside the assets folder: relative, with no ".."
    // part. The folder is the game's own; what data names in it is not trusted to stay there, so
    // assets are loaded only by such paths.
    static bool StaysInside(const std::string& path);

    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;

    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        SetLoader(typeid(T), [loader](const std::string& p) -> std::shared_ptr<void> { return loader(p); });
    }

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }

    static void ClearCache();

private:
    static void SetLoader(std::type_index type, std::function<std::shared_ptr<void>(const std::string&)> loader);
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
};

// How a field of this asset kind is written in scene data: "" for a plain path string, or the
// key of an object ({"prefab": path} for templates).
template <class T>
struct AssetJsonKey {
    static constexpr const char* value = "";
};

// A field that holds an asset: its path as scene data writes it, and the loaded asset.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) { SetPath(std::move(path)); }

    const std::string& path() const { return path_; }
    void SetPath(std::string path) {
        path_ = std::move(path);
        asset_ = path_.empty() ? nullptr : Assets::Load<T>(path_);
    }
    void Set(std::shared_ptr<T> asset, std::string path = {}) {
        asset_ = std::move(asset);
        path_ = std::move(path);
    }
    T* get() const { return asset_.get(); }
    const std::shared_ptr<T>& shared() const { return asset_; }
    T* operator->() const { return asset_.get(); }
    explicit operator bool() const { return asset_ != nullptr; }

    class Field final : public AssetField {
    public:
        explicit Field(AssetRef& ref) : ref_(ref) {}
        const std::string& path() const override { return ref_.path_; }
        void SetPath(const std::string& path) override { ref_.SetPath(path); }
        const char* jsonKey() const override { return AssetJsonKey<T>::value; }
        std::shared_ptr<void> asset() const override { return ref_.asset_; }
        void SetAsset(std::shared_ptr<void> asset, const std::string& path) override {
            ref_.Set(std::static_pointer_cast<T>(std::move(asset)), path);
        }

    private:
        AssetRef& ref_;
    };
    Field assetField() { return Field(*this); }

private:
    std::string path_;
    std::shared_ptr<T> asset_;
};

}  // namespace engine
