/*
 * Turns a scene name into live objects in two stages. ParseScene reads and checks the file without
 * touching a world, gathering the parse faults of all objects before it reports. BuildScene then
 * creates objects from the checked data, so it expects a SceneData from a successful parse.
 */
#include "engine/data/scene_file.h"

#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/json_file.h"
#include "engine/data/object_builder.h"
#include "engine/data/prefab.h"

#include <filesystem>

namespace engine {

std::string SceneFilePath(const std::string& name) { return Assets::FullPath("scenes/" + name + ".json"); }

LoadResult ParseScene(const std::string& name, SceneData& out) {
    Prefab::RegisterLoader();  // template fields of the scene load through it
    out = SceneData{name, SceneFilePath(name), {}};
    // The name becomes part of a path, so one such as "a/b" is refused before the disk is read.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        return LoadResult::Fail("\"" + name + "\" is not a scene name");
    }
    // The error_code overload reports a failed file query as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(out.file, ec)) {
        return LoadResult::Fail("no scene named \"" + name + "\" (" + out.file + " is not a file)");
    }
    const Result<nlohmann::json> read = ReadJsonFile(out.file);
    if (!read) return LoadResult::Fail(out.file + ": " + read.error());
    const nlohmann::json& json = *read;

    std::vector<FieldError> errors;
    if (!json.is_object()) {
        errors.push_back({"", "an object ({\"objects\": [...]})"});
    } else {
        for (auto& [key, value] : json.items()) {
            if (key != "objects") errors.push_back({"/" + PointerEscape(key), "a key of a scene (objects)"});
        }
        auto objects = json.find("objects");
        if (objects == json.end() || !objects->is_array()) {
            errors.push_back({"/objects", "an array of objects"});
        } else {
            out.roots.resize(objects->size());
            for (size_t i = 0; i < objects->size(); ++i) {
                ParseObject((*objects)[i], "/objects/" + std::to_string(i), out.roots[i], errors);
            }
        }
    }
    if (errors.empty()) CheckReferences(out.roots, RefScope::Scene, errors);
    if (!errors.empty()) return LoadResult::Fail(DescribeErrors(out.file, errors));
    return LoadResult::Ok();
}

std::vector<GameObject*> BuildScene(World& world, const SceneData& scene) {
    std::vector<GameObject*> made;
    // Declared first so that it is destroyed last: Awake calls stay held back until the builder is
    // done and the function returns.
    World::AwakeDeferral deferral(world);
    ObjectBuilder builder(world, scene.roots, RefScope::Scene, scene.file);
    // All objects are created before ApplyFields, so a reference may name an object that comes
    // later in the file.
    for (const ObjectData& root : scene.roots) made.push_back(builder.Create(root, nullptr));
    builder.ApplyFields();
    return made;
}

}  // namespace engine
