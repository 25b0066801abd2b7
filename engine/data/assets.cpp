/*
 * Turns asset paths into loaded assets through one loader per type and keeps the results in a
 * cache shared by the whole program. A load looks in the cache, then checks the path, then runs
 * the loader. Failures are cached as null, so a loader registered after a failed load is not tried
 * for that path until the cache is cleared.
 */
#include "engine/data/assets.h"

#include "engine/core/log.h"

#include <filesystem>
#include <map>
#include <unordered_map>

namespace engine {
namespace {

std::string g_root = "assets";
std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>& Loaders() {
    static std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
    return loaders;
}
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    return cache;
}

}  // namespace

void Assets::SetRoot(std::string root) {
    g_root = std::move(root);
    // Cache keys hold the path as given, without the root, so old entries would answer for the new
    // folder if they stayed.
    ClearCache();
}
const std::string& Assets::root() { return g_root; }

std::string Assets::FullPath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return g_root + "/" + path;
}

// Judged by the parts of the path alone: "a/../b.png" is refused though it ends inside, "a..b.png"
// passes.
bool Assets::StaysInside(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path name(path);
    if (path.empty() || name.is_absolute() || name.has_root_name()) return false;
    for (const fs::path& part : name) {
        if (part == "..") return false;
    }
    return true;
}

void Assets::SetLoader(std::type_index type, std::function<std::shared_ptr<void>(const std::string&)> loader) {
    Loaders()[type] = std::move(loader);
}

std::shared_ptr<void> Assets::LoadErased(std::type_index type, const std::string& path) {
    // The type is part of the key, so one path loaded as two types gives two entries and Load can
    // cast the pointer back.
    auto key = std::make_pair(type, path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (!StaysInside(path)) {
        Log::Error("asset path \"" + path + "\" leads out of the assets folder " + g_root + "; it is not loaded");
        cache[key] = nullptr;  // log once
        return nullptr;
    }
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        Log::Error("no loader for the asset kind of " + path);
        cache[key] = nullptr;  // log once
        return nullptr;
    }
    auto asset = loader->second(path);
    cache[key] = asset;
    return asset;
}

void Assets::ClearCache() { Cache().clear(); }

}  // namespace engine
