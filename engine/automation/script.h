// A script of timed commands (--script FILE):
//
//     # comments and blank lines are skipped
//     at 1.5 tap-world 0 2
//     at 3   post StartBallonRain int 2
//
// Each command runs on the first frame whose game time is at or after its time, at the start of
// that frame (before input is applied); several due on one frame run in file order. Every line
// is checked when the script is read, so a bad line stops the run before it starts.
#pragma once

#include "engine/base/status.h"
#include "engine/core/world_system.h"
#include "engine/messages/command_line.h"

#include <string>
#include <vector>

namespace engine {

struct ScriptLine {
    double time = 0;
    int lineNumber = 0;  // 1-based; 0 for commands added in code
    CommandLine command;
};

struct Script {
    std::string file;
    std::vector<ScriptLine> lines;  // in file order
};

// Fails with "FILE:LINE: reason" (or "FILE: reason" if the file cannot be read).
Result<Script> ReadScript(const std::string& file);
Result<Script> ParseScript(const std::string& text, const std::string& file);

// Runs due script lines at the start of each frame. Add it to the world before any module that
// reads input, so a tap fed by a script is seen in the same frame.
class ScriptRunner final : public WorldSystem {
public:
    void Add(const Script& script);
    void Add(double time, CommandLine command, std::string origin);
    size_t pendingCount() const { return pending_.size() - next_; }

    void OnFrameStart() override;
    // The next line's time.
    std::optional<double> SecondsUntilDue() const override;

private:
    struct Entry {
        double time;
        size_t order;  // file order across every script added
        std::string origin;
        CommandLine command;
    };
    void Sort();

    std::vector<Entry> pending_;  // by time, then order
    size_t next_ = 0;
    size_t added_ = 0;
};

}  // namespace engine
