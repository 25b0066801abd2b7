/*
 * Lists the places where assets may lie, in order of preference, and picks the first that holds a
 * scenes folder; nothing but that order decides between two good ones.
 */
#include "engine/runtime/asset_folder.h"

#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::string ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::vector<std::string> AssetFolderCandidates(const std::vector<std::string>& extra) {
    std::vector<std::string> out;
    const std::string exe = ExecutableFolder();
    if (!exe.empty()) {
        out.push_back((fs::path(exe) / "assets").string());
        // The ".." is folded as text: /opt/x/bin gives /opt/x/share/skysums/assets.
        out.push_back((fs::path(exe) / ".." / "share" / "skysums" / "assets").lexically_normal().string());
    }
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

Result<std::string> FindAssetFolder(const std::vector<std::string>& candidates) {
    std::string looked;
    for (const std::string& c : candidates) {
        // An empty entry would turn into the relative path "scenes" and match whatever the working
        // directory holds.
        if (c.empty()) continue;
        if (IsFolder((fs::path(c) / "scenes").string())) return c;
        looked += " " + c;
    }
    return Status::Error("no assets folder (a folder with scenes/) found; looked in:" + looked);
}

}  // namespace engine
