/*
 * Loads an object template in stages, each reached only if the one before succeeded: read the
 * JSON, parse the object, check its references. A static initializer registers Parse with Assets
 * as the loader; there a fault goes to the log and the result is null.
 */
#include "engine/data/prefab.h"

#include "engine/core/log.h"
#include "engine/data/json_file.h"

namespace engine {

std::shared_ptr<Prefab> Prefab::Parse(const std::string& path, LoadResult* result) {
    auto prefab = std::make_shared<Prefab>();
    prefab->path_ = path;
    prefab->file_ = Assets::FullPath(path);
    const Result<nlohmann::json> json = ReadJsonFile(prefab->file_);
    if (!json) {
        if (result) *result = LoadResult::Fail(prefab->file_ + ": " + json.error());
        return nullptr;
    }
    std::vector<FieldError> errors;
    prefab->roots_.resize(1);
    ParseObject(*json, "", prefab->roots_[0], errors);
    // References are looked up in the parsed tree, so they are checked only once that tree has no
    // faults.
    if (errors.empty()) CheckReferences(prefab->roots_, RefScope::Template, errors);
    if (!errors.empty()) {
        if (result) *result = LoadResult::Fail(DescribeErrors(prefab->file_, errors));
        return nullptr;
    }
    if (result) *result = LoadResult::Ok();
    return prefab;
}

void Prefab::RegisterLoader() {
    // A local static runs its initializer once, so repeated calls register the loader a single
    // time.
    static const bool registered = [] {
        Assets::RegisterLoader<Prefab>([](const std::string& path) {
            LoadResult result;
            auto prefab = Parse(path, &result);
            if (!result) Log::Error(result.error());
            return prefab;
        });
        return true;
    }();
    (void)registered;
}

namespace {
// Programs that link the data module can load templates without asking.
const bool g_loaderRegistered = (Prefab::RegisterLoader(), true);
}  // namespace

}  // namespace engine
