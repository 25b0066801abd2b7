// Reads a whole file that the game did not write itself (stored progress, assets, scripts)
// without trusting it: only a regular file is read, a FIFO or device never blocks the game, and
// a file past the size cap is refused instead of read without end.
#pragma once

#include "engine/base/status.h"

#include <cstddef>
#include <string>

namespace engine {

inline constexpr size_t kMaxAssetFileBytes = size_t{16} << 20;

// What a read found: the file's whole text, or that no file is at the path (nothing there, or a
// file where a folder of the path should be).
struct FileText {
    bool missing = false;
    std::string text;
};

// Fails for anything else that stops the read; the reason names the path and the fault, e.g.
// "assets/x.json is not a regular file" or "... is larger than 16 MiB".
Result<FileText> ReadFileLimited(const std::string& path, size_t maxBytes);

// "16 MiB", "512 KiB", "100 bytes": how a size cap reads in an error line.
std::string DescribeByteCount(size_t bytes);

}  // namespace engine
