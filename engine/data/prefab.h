// An object template: one object tree read from a JSON file under the assets folder (usually
// prefabs/NAME.json), parsed and checked once and cached by Assets. The file holds a single
// object in the form of object_data.h. Inside it, a reference path without a leading "/" names
// an object of the template itself ("Balloon/Label", or just "Label" below the root); one with
// a leading "/" names an object of the scene it is made into, looked up when it is made.
// Fields refer to templates as {"prefab": "prefabs/X.json"}.
#pragma once

#include "engine/data/assets.h"
#include "engine/data/load_result.h"
#include "engine/data/object_data.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Prefab {
public:
    // Reads and checks the file (path under the assets folder); nullptr with `result` set on a fault.
    static std::shared_ptr<Prefab> Parse(const std::string& path, LoadResult* result = nullptr);
    // Makes Assets::Load<Prefab> (and every AssetRef<Prefab>) use Parse; safe to call again.
    static void RegisterLoader();

    const std::string& path() const { return path_; }   // as given, under the assets folder
    const std::string& file() const { return file_; }   // the file read, for messages
    const ObjectData& root() const { return roots_.front(); }
    const std::vector<ObjectData>& roots() const { return roots_; }

private:
    std::string path_;
    std::string file_;
    std::vector<ObjectData> roots_;  // exactly one
};

template <>
struct AssetJsonKey<Prefab> {
    static constexpr const char* value = "prefab";
};

}  // namespace engine
