/*
 * Keeps a list of JSON values in memory and mirrors it to a file with one value per line. Loading
 * tolerates damaged lines as long as one object survives, or else moves the file aside. Append and
 * Rewrite change memory first and then the file, so a false return means that the two differ. Once
 * a file could not be moved aside, both leave the disk alone.
 */
#include "engine/services/json_lines_file.h"

#include "engine/base/file_read.h"
#include "engine/core/log.h"
#include "engine/services/atomic_file.h"

#include <sstream>

namespace engine {

JsonLinesFile::JsonLinesFile(std::string path) : path_(std::move(path)) {
    FileIo::RemoveLeftoverTemporaries(path_);  // of a rewrite killed half-way
    Load();
}

void JsonLinesFile::Load() {
    // Only a regular file, and not one past the cap: a FIFO or a device in its place never blocks
    // the start.
    constexpr size_t kMaxBytes = size_t{32} << 20;
    const Result<FileText> read = ReadFileLimited(path_, kMaxBytes);
    if (!read) return SetAside(read.error());
    if (read->missing) return;
    const std::string& text = read->text;
    // A last line without a newline is what an append cut short leaves behind. Append needs to
    // know, or its text would be glued onto that fragment.
    endsMidLine_ = !text.empty() && text.back() != '\n';
    std::istringstream in(text);
    int nonEmpty = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        ++nonEmpty;
        nlohmann::json value = nlohmann::json::parse(line, nullptr, false);
        // A parse error gives a discarded value, which is no object either, so broken text and
        // valid non-objects such as 5 or [1] are counted alike.
        if (value.is_object()) lines_.push_back(std::move(value));
        else ++skipped_;
    }
    // An empty or blank file is fine. Of three lines with one damaged, two are kept with a
    // warning; with all three damaged, the file is treated as not ours to extend and is set aside.
    if (nonEmpty == 0 || !lines_.empty()) {
        if (skipped_ > 0)
            Log::Warning(path_ + ": " + std::to_string(skipped_) + " damaged line" + (skipped_ == 1 ? "" : "s") +
                         " skipped");
        return;
    }
    lines_.clear();
    skipped_ = 0;
    SetAside("no line of it is a JSON object");
}

void JsonLinesFile::SetAside(const std::string& reason) {
    const Result<std::string> aside = FileIo::MoveAside(path_);
    if (aside) {
        setAsidePath_ = *aside;
        Log::Error(path_ + " could not be read (" + reason + "); the file was moved to " + setAsidePath_ +
                   " and starts afresh");
        return;
    }
    writable_ = false;
    Log::Error(path_ + " could not be read (" + reason + ") and could not be moved aside (" + aside.error() +
               "); nothing will be added to it in this run");
}

// The flag stays set even after a later success, so each object logs at most one write failure.
void JsonLinesFile::ReportWriteFailure(const std::string& error) {
    if (!reportedWriteFailure_) Log::Error("cannot write " + path_ + ": " + error);
    reportedWriteFailure_ = true;
}

bool JsonLinesFile::Append(const nlohmann::json& line) {
    // The line is kept in memory even if it cannot be stored, so the running game still sees it.
    lines_.push_back(line);
    if (!writable_) return false;
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The leading newline closes an unfinished last line, so only that fragment is lost and the
    // new line stays readable. Flushing makes a true result mean that the line has reached the
    // disk.
    if (const Status written = FileIo::AppendLine(path_, (endsMidLine_ ? "\n" : "") + text, FileIo::Flush::ToDisk);
        !written) {
        ReportWriteFailure(written.error());
        return false;
    }
    endsMidLine_ = false;
    return true;
}

bool JsonLinesFile::Rewrite(std::vector<nlohmann::json> lines) {
    lines_ = std::move(lines);
    if (!writable_) return false;
    std::string text;
    // Each line ends in a newline, and an empty list gives an empty file, which Load accepts.
    for (const auto& line : lines_) text += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (const Status written = FileIo::WriteAtomically(path_, text); !written) {
        ReportWriteFailure(written.error());
        return false;
    }
    // The whole file has been replaced, so an old unfinished line is gone too.
    endsMidLine_ = false;
    return true;
}

}  // namespace engine
