// Small file helpers for services that keep data in the data folder.
#pragma once

#include "engine/base/status.h"

#include <string>

namespace engine::FileIo {

// Makes the folder and its parents; ok if it exists afterwards.
Status MakeFolders(const std::string& folder);
std::string FolderOf(const std::string& path);
// Writes a fresh temporary file beside `path` (made exclusively, never through a symlink), flushes
// it to the disk, renames it over `path` and flushes the folder.
Status WriteAtomically(const std::string& path, const std::string& text);
// Temporary files of `path` start with this ("progress.json.tmp-<pid>-<random>").
std::string TemporaryPrefix(const std::string& path);
// Removes the temporary files of `path` that writers killed mid-write left behind (and those of
// the old fixed name "<path>.tmp"'s kind); those of a copy of the game still running stay.
// Answers how many were removed.
int RemoveLeftoverTemporaries(const std::string& path);
enum class Flush { No, ToDisk };
// Appends a line (a newline is added) in one write; with Flush::ToDisk it is on the disk on return.
Status AppendLine(const std::string& path, const std::string& line, Flush flush = Flush::No);
// Moves a file that could not be read out of the way, to the first free name of the form
// <path>.corrupt-<local time>[-n]; answers that name.
Result<std::string> MoveAside(const std::string& path);
bool Exists(const std::string& path);

}  // namespace engine::FileIo
