/*
 * Starts a program with a pipe on each standard stream, feeds it text and collects what it prints.
 * The constructor spawns the child and keeps the parent's pipe ends; Pump waits for output and has
 * Drain append it to two buffers, from which ReadLine and Wait take their results. A descriptor of
 * -1 means closed, which is how the loops see that a stream has ended. Wait comes last: it closes
 * the input, collects the exit status and clears pid_.
 */
#include "child_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <sstream>

extern char** environ;

namespace e2e {
namespace {

// Setting the descriptor to -1 makes a second call harmless, so the destructor can follow Wait().
void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Reads what is there; false at the end of the stream (which is then closed).
bool Drain(int& fd, std::string& into) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<size_t>(n));
        return true;
    }
    CloseFd(fd);
    return false;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args) {
    // The child writing to a closed input pipe must not kill the test program.
    std::signal(SIGPIPE, SIG_IGN);
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // The child keeps only the three duplicates. If it still held the write end of its own input
    // pipe, it would never see the end of that input.
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so the first argument must be a path to the program. pid_
    // stays -1 when the spawn fails, and started() is then false.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up the child's ends; while it held a write end itself, reading that output
    // would never reach its end.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    in_ = inPipe[1];
    out_ = outPipe[0];
    err_ = errPipe[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    CloseFd(in_);
    CloseFd(out_);
    CloseFd(err_);
}

void ChildProcess::Write(const std::string& text) {
    size_t done = 0;
    // A write may take only part of the text, so the loop continues from where it stopped. On an
    // error the rest is dropped without a report.
    while (in_ >= 0 && done < text.size()) {
        const ssize_t n = write(in_, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}

void ChildProcess::CloseInput() { CloseFd(in_); }

bool ChildProcess::Pump(int timeoutMs) {
    pollfd fds[2];
    int count = 0;
    if (out_ >= 0) fds[count++] = {out_, POLLIN, 0};
    if (err_ >= 0) fds[count++] = {err_, POLLIN, 0};
    if (count == 0) return false;
    if (poll(fds, static_cast<nfds_t>(count), timeoutMs) <= 0) return false;
    for (int i = 0; i < count; ++i) {
        // A closed pipe can show up as POLLHUP without POLLIN. Drain must run then too, to read
        // the end and close the descriptor, or poll would keep returning at once.
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        if (fds[i].fd == out_) Drain(out_, outBuffer_);
        else Drain(err_, errBuffer_);
    }
    return true;
}

std::optional<std::string> ChildProcess::ReadLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The buffer is searched before any waiting, because one read can bring several lines; the
        // later ones stay for the next call.
        const size_t newline = outBuffer_.find('\n');
        if (newline != std::string::npos) {
            std::string line = outBuffer_.substr(0, newline);
            outBuffer_.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || out_ < 0) return std::nullopt;
        // Output on standard error alone also makes Pump succeed, so the loop goes round again
        // with whatever time is left.
        if (!Pump(static_cast<int>(left.count()))) return std::nullopt;
    }
}

void ChildProcess::Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
}

Finished ChildProcess::Wait(int timeoutMs) {
    CloseInput();
    Finished result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out_ >= 0 || err_ >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !Pump(static_cast<int>(left.count()))) break;
    }
    if (out_ >= 0 || err_ >= 0) kill(pid_, SIGKILL);  // still talking after the time ran out
    int status = 0;
    // A child ended by a signal does not count as exited, so exitCode keeps its -1.
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    // The child has been collected and its number may be reused, so the destructor must not signal
    // it.
    pid_ = -1;
    result.out = outBuffer_;
    result.err = errBuffer_;
    return result;
}

Finished Run(const std::vector<std::string>& args, const std::string& input, int timeoutMs) {
    ChildProcess child(args);
    if (!child.started()) return {};
    child.Write(input);
    return child.Wait(timeoutMs);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace e2e
