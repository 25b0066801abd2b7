// The control protocol (--control): one command per input line, each answered by exactly one
// JSON line on the answer stream, {"ok":true,...} or {"ok":false,"error":"..."}. Blank lines
// and comments are not commands and get no answer. Nothing else may be written to the answer
// stream: the runtime moves standard output aside so stray prints land on standard error.
#pragma once

#include "engine/automation/commands.h"

#include <cstdio>
#include <functional>
#include <istream>
#include <string>

namespace engine {

class ControlSession {
public:
    ControlSession(std::istream& in, std::FILE* answers) : in_(in), answers_(answers) {}

    // Reads and answers commands until the input ends, the answers cannot be written, or `stop`
    // reads true after a command.
    // Returns the number of commands answered.
    int Run(const std::function<bool()>& stop);

    // One line: nullopt for a blank line or a comment, else the answer.
    static std::optional<Answer> Execute(const std::string& line);

private:
    bool Write(const Answer& answer);  // false once the answer stream is closed

    std::istream& in_;
    std::FILE* answers_;
};

}  // namespace engine
