// Reads a whole JSON file without letting any exception of the JSON library escape.
#pragma once

#include "engine/base/status.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace engine {

// Arrays and objects nested deeper than this are refused: the readers of scenes, templates and
// animations walk the data recursively.
inline constexpr size_t kMaxJsonDepth = 256;

// Fails with "cannot read the file ...", "expected JSON, ..." or "/pointer: expected ..."; the
// reason does not repeat the file name. Only a regular file up to kMaxAssetFileBytes is read.
Result<nlohmann::json> ReadJsonFile(const std::string& file);

}  // namespace engine
