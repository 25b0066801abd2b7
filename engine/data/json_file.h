// Reads a whole JSON file without letting a parse exception escape.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

// False with `error` set ("cannot read the file ..." or "expected JSON, ...") on failure; the
// error does not repeat the file name.
bool ReadJsonFile(const std::string& file, nlohmann::json& out, std::string& error);

}  // namespace engine
