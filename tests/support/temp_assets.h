// An assets folder of its own for one test: the engine's assets root points at it for the test's
// length, files are written into it from strings, and all of it is removed afterwards.
#pragma once

#include "engine/data/assets.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <string>

namespace testing_support {

class TempAssets {
public:
    // Starts as a copy of the folder `copyFrom` (a test's fixtures) when one is given.
    explicit TempAssets(const std::string& copyFrom = "") : previous_(engine::Assets::root()) {
        if (!copyFrom.empty())
            std::filesystem::copy(copyFrom, folder_.path(), std::filesystem::copy_options::recursive);
        engine::Assets::SetRoot(folder_.path());
        engine::Assets::ClearCache();
    }
    ~TempAssets() {
        engine::Assets::SetRoot(previous_);
        engine::Assets::ClearCache();
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes the file at `path` under the folder (making its folders) and forgets cached assets.
    void Write(const std::string& path, const std::string& text) const {
        folder_.Write(path, text);
        engine::Assets::ClearCache();
    }
    // What messages call the file: the assets root joined with the path.
    std::string File(const std::string& path) const { return engine::Assets::FullPath(path); }
    std::filesystem::path root() const { return folder_.path(); }

private:
    std::string previous_;
    TempFolder folder_;
};

}  // namespace testing_support
