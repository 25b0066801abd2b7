// The key-value store kept in one JSON file: {"key": integer or text, ...}.
//
// Writing is atomic: the values go to a fresh temporary file beside the real one, which is flushed to
// the disk and then renamed over the old file, and the folder is flushed too. A crash or a kill at
// any moment leaves either the old file or the new one, never a mix.
//
// Only a regular file up to kMaxStoreFileBytes is read (a FIFO or a device in its place never
// blocks the start). A file that cannot be read or understood is moved aside (its name plus ".corrupt-<time>") and
// named in an error line; the store then starts with no keys. If it cannot be moved aside the
// store refuses to write for this run, so the bad file is never overwritten before it was kept.
#pragma once

#include "engine/base/status.h"
#include "engine/services/key_value_store.h"

#include <string>

namespace engine {

class FileKeyValueStore final : public MemoryKeyValueStore {
public:
    // Reads the file now if it exists; the folder is made on the first write if needed.
    explicit FileKeyValueStore(std::string path);

    const std::string& path() const { return path_; }
    // Where a bad file was moved at start, or empty.
    const std::string& setAsidePath() const { return setAsidePath_; }
    bool writable() const { return writable_; }

    // How the names of the temporary files a write goes through begin; leftovers of a run that
    // was killed mid-write are removed when the store is made.
    std::string temporaryPrefix() const;
    // A progress file is a few hundred bytes; anything past this is not one.
    static constexpr size_t kMaxStoreFileBytes = size_t{4} << 20;

protected:
    bool Write(const std::map<std::string, Stored>& values) override;
    std::string writeTarget() const override { return path_; }

private:
    void Load();
    void SetAside(const std::string& reason);

    std::string path_;
    std::string setAsidePath_;
    bool writable_ = true;
    bool reportedWriteFailure_ = false;
};

// Parses the file format; fails with the reason when the text is not a valid store.
Result<std::map<std::string, MemoryKeyValueStore::Stored>> ParseKeyValueText(const std::string& text);
std::string FormatKeyValueText(const std::map<std::string, MemoryKeyValueStore::Stored>& values);

}  // namespace engine
