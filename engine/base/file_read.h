// Reads a whole file that the game did not write itself (stored progress, assets, scripts)
// without trusting it: only a regular file is read, a FIFO or device never blocks the game, and
// a file past the size cap is refused instead of read without end.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

enum class FileReadResult { Ok, Missing, Unreadable };

inline constexpr size_t kMaxAssetFileBytes = size_t{16} << 20;

// `error` (set unless Ok or Missing) names the path and the fault, e.g.
// "assets/x.json is not a regular file" or "... is larger than 16 MiB".
FileReadResult ReadFileLimited(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

// "16 MiB", "512 KiB", "100 bytes": how a size cap reads in an error line.
std::string DescribeByteCount(size_t bytes);

}  // namespace engine
