/*
 * Loads a JSON object of integers and texts into the in-memory store at construction, and writes
 * the full set of values back on each save. Leftover temporaries are removed first, then the file
 * is read and parsed as a whole. A missing file is a normal first start; an unreadable one is
 * moved aside, and if that fails the store stops writing for its lifetime.
 */
#include "engine/services/file_key_value_store.h"

#include "engine/base/file_read.h"
#include "engine/core/log.h"
#include "engine/services/atomic_file.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace engine {
namespace {

// Accepts only the two kinds the store can hold and leaves `out` untouched on failure. Booleans,
// null and fractions are refused, and so are 1.0, which JSON parsing treats as a float, and
// 3000000000, which is past the 32-bit range.
bool ReadEntry(const nlohmann::json& value, MemoryKeyValueStore::Stored& out) {
    if (value.is_string()) {
        out = value.get<std::string>();
        return true;
    }
    if (value.is_number_integer()) {
        const auto n = value.get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(n);
        return true;
    }
    return false;
}

}  // namespace

// All or nothing: one unsuitable value fails the whole text, so the caller never starts with part
// of the keys and later saves that over the rest.
Result<std::map<std::string, MemoryKeyValueStore::Stored>> ParseKeyValueText(const std::string& text) {
    // The last argument turns exceptions off; bad syntax comes back as a discarded value instead.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Status::Error(text.empty() ? "the file is empty" : "the file is not valid JSON");
    if (!doc.is_object()) return Status::Error("expected a JSON object of keys");
    std::map<std::string, MemoryKeyValueStore::Stored> out;
    for (auto& [key, value] : doc.items()) {
        MemoryKeyValueStore::Stored stored;
        if (!ReadEntry(value, stored)) {
            return Status::Error("the value of \"" + key + "\" is neither a 32-bit integer nor a text");
        }
        out.emplace(key, std::move(stored));
    }
    return out;
}

std::string FormatKeyValueText(const std::map<std::string, MemoryKeyValueStore::Stored>& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : values) {
        if (const auto* i = std::get_if<int32_t>(&value)) doc[key] = *i;
        else doc[key] = std::get<std::string>(value);
    }
    // The replace handler swaps invalid UTF-8 for a replacement character; the default would throw
    // and lose the whole save.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

FileKeyValueStore::FileKeyValueStore(std::string path) : path_(std::move(path)) {
    // What a run killed mid-write left behind is never read; it only has to go.
    FileIo::RemoveLeftoverTemporaries(path_);
    Load();
}

std::string FileKeyValueStore::temporaryPrefix() const { return FileIo::TemporaryPrefix(path_); }

void FileKeyValueStore::Load() {
    const Result<FileText> read = ReadFileLimited(path_, kMaxStoreFileBytes);
    if (!read) return SetAside(read.error());
    // Nothing to move aside here, so the store stays writable and the first save creates the file.
    if (read->missing) return;
    Result<std::map<std::string, Stored>> values = ParseKeyValueText(read->text);
    if (!values) return SetAside(values.error());
    ReplaceValues(std::move(*values));
}

void FileKeyValueStore::SetAside(const std::string& reason) {
    const Result<std::string> aside = FileIo::MoveAside(path_);
    if (aside) {
        setAsidePath_ = *aside;
        Log::Error("stored values in " + path_ + " could not be read (" + reason + "); the file was moved to " +
                   *aside + " and the game starts with no stored values");
        return;
    }
    // From here on Write refuses at once, which keeps the unreadable file as it is.
    writable_ = false;
    Log::Error("stored values in " + path_ + " could not be read (" + reason +
               ") and the file could not be moved aside; nothing will be stored in this run");
}

bool FileKeyValueStore::Write(const std::map<std::string, Stored>& values) {
    if (!writable_) return false;
    if (const Status written = FileIo::WriteAtomically(path_, FormatKeyValueText(values)); !written) {
        // One line per run is enough; the values stay pending and the next save tries again.
        if (!reportedWriteFailure_) Log::Error("cannot store values: " + written.error());
        reportedWriteFailure_ = true;
        return false;
    }
    // A success rearms the message, so each unbroken series of failures logs one line.
    reportedWriteFailure_ = false;
    return true;
}

}  // namespace engine
