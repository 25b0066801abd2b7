// Finding the assets folder: --assets if given, else the first candidate that holds a scenes/
// folder: "assets" next to the binary, "../share/skysums/assets" beside it (an installed copy),
// then the folders the app names (its source tree, its install prefix).
#pragma once

#include "engine/base/status.h"

#include <string>
#include <vector>

namespace engine {

std::string ExecutableFolder();  // empty if unknown
std::vector<std::string> AssetFolderCandidates(const std::vector<std::string>& extra);
// The first candidate with a scenes/ folder, or an error naming every folder looked in.
Result<std::string> FindAssetFolder(const std::vector<std::string>& candidates);
bool IsFolder(const std::string& path);

}  // namespace engine
