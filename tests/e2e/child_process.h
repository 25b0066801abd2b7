// Runs the built game as a child process with pipes on its standard streams (posix_spawn, no
// shell), for end-to-end tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Finished {
    int exitCode = -1;  // -1 if it was killed or did not end in time
    std::string out;
    std::string err;
};

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void Write(const std::string& text);
    void CloseInput();
    // The next line of standard output (without its newline), or nullopt after the timeout or
    // at the end of the output.
    std::optional<std::string> ReadLine(int timeoutMs);
    // SIGKILL now; Wait() then reads what the child wrote before it died.
    void Kill();
    // Closes the input, reads both outputs to their end and waits; kills the child after the timeout.
    Finished Wait(int timeoutMs);

private:
    bool Pump(int timeoutMs);  // reads whatever is ready; false at the end of both outputs or on timeout

    int pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string outBuffer_, errBuffer_;
};

// Runs to the end with `input` on standard input.
Finished Run(const std::vector<std::string>& args, const std::string& input = "", int timeoutMs = 60000);

std::vector<std::string> Lines(const std::string& text);  // without empty lines

}  // namespace e2e
