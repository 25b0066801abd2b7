// An append-only file of JSON lines, one object per line, kept in the data folder (a play
// history, a log of events). Each Append reaches the disk before it returns, so a crash loses at
// most the line being written; a line cut short by a crash or spoilt by hand is skipped when the
// file is read, with one warning naming the file and how many lines were skipped. A file that
// cannot be read at all, or holds no readable line, is moved aside the way stored progress is
// (its name plus ".corrupt-<time>") and the store starts empty. Rewrite replaces the whole file
// atomically (to fold old lines into fewer, or to empty it).
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class JsonLinesFile {
public:
    // Reads the file now if it exists; the folder is made on the first write if needed.
    explicit JsonLinesFile(std::string path);

    const std::string& path() const { return path_; }
    const std::vector<nlohmann::json>& lines() const { return lines_; }
    int skippedLines() const { return skipped_; }
    // Where a bad file was moved at start, or empty.
    const std::string& setAsidePath() const { return setAsidePath_; }
    bool writable() const { return writable_; }

    // Writes one line at the end of the file and flushes it to the disk; false (and one error
    // line per run) when it cannot. The line is kept in memory in either case.
    bool Append(const nlohmann::json& line);
    // Replaces the file's whole content, atomically.
    bool Rewrite(std::vector<nlohmann::json> lines);

private:
    void Load();
    // Moves the file that could not be read out of the way (or, failing that, stops writing to it).
    void SetAside(const std::string& reason);
    void ReportWriteFailure(const std::string& error);

    std::string path_;
    std::vector<nlohmann::json> lines_;
    int skipped_ = 0;
    std::string setAsidePath_;
    bool writable_ = true;
    bool reportedWriteFailure_ = false;
    bool endsMidLine_ = false;  // the last line was cut short: the next one starts on a line of its own
};

}  // namespace engine
