// Shared by the fuzz targets: the engine's and the game's types registered once, and a scratch
// assets folder the input is written into, so that each reader takes it the way the game does:
// from a file, through the same checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// Registers every engine module and game component type, prints only errors and points the assets
// folder at a fresh scratch folder. Safe to call on every input.
void SetUp();
// Writes the input as the file `path` under the scratch assets folder; the full path.
std::string WriteAsset(const std::string& path, const uint8_t* data, size_t size);
std::string AsText(const uint8_t* data, size_t size);

}  // namespace fuzzing
