// Reads a whole JSON file without letting any exception of the JSON library escape.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace engine {

// Arrays and objects nested deeper than this are refused: the readers of scenes, templates and
// animations walk the data recursively.
inline constexpr size_t kMaxJsonDepth = 256;

// False with `error` set ("cannot read the file ...", "expected JSON, ..." or "/pointer: expected
// ...") on failure; the error does not repeat the file name. Only a regular file up to
// kMaxAssetFileBytes is read.
bool ReadJsonFile(const std::string& file, nlohmann::json& out, std::string& error);

}  // namespace engine
